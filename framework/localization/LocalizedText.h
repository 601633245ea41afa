#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

// A label a screen fills from localisation ids once (a title, a cell's name,
// a caption) would keep the old language after a switch. LocalizedText writes
// it through a producer and writes it again, on the label's next frame, after
// every language change, for as long as the label still shows what it wrote:
// a label something else has written since is left alone.
class LocalizedText : public engine::Component {
public:
    using Producer = std::function<std::string()>;

    // Writes produce() into label now and keeps it following the language.
    // The producer must not outlive what it captures: capture values, or
    // components on the label's own object or above it.
    static void Set(engine::Text* label, Producer produce);
    // The same for the text of one localisation id without arguments.
    static void SetId(engine::Text* label, std::string id);

protected:
    void Update() override;

private:
    void Write();

    engine::Handle<engine::Text> _label;
    Producer _produce;
    std::string _written;
    std::string _language;
};
