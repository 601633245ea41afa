#pragma once

// A scene template: a tree of nodes loaded from "<path>.json" under the
// resources folder (Resources::Load<Template>) and instantiated under a parent.
//
// The JSON form. Every member is optional except that components need a class:
//
//     {
//       "name": "InfoPopup",                 // default: the file name
//       "active": true,                      // the node's own active flag
//       "tag": "Untagged",
//       "rect": {                            // a RectTransform; values as [x, y] or {"x": .., "y": ..}
//         "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//         "anchoredPosition": [0, 0], "sizeDelta": [0, 0],
//         "offsetMin": [10, 10], "offsetMax": [-10, -10],   // instead of position and size
//         "scale": [1, 1, 1],                // or one number for x and y
//         "rotation": 0                      // degrees about z, or [x, y, z]
//       },
//       "components": [
//         { "class": "Image", "fields": { "Color": "#203040FF", "Sprite": "Icons/panel" } },
//         { "class": "InfoPopup", "enabled": true,
//           "fields": { "maxHeight": 100, "_titleText": "Title/Label", "_closeButton": "Close" } }
//       ],
//       "children": [
//         { "name": "Title", "rect": { "anchorMin": [0, 1], "anchorMax": [1, 1], "sizeDelta": [0, 80] },
//           "children": [ { "name": "Label", "components": [
//               { "class": "Text", "fields": { "Text": "Hello", "FontSize": 40, "Alignment": "MiddleCenter" } } ] } ] },
//         { "name": "Close", "components": [ { "class": "Button" } ] }
//       ]
//     }
//
// - "class" names a class registered with REGISTER_TEMPLATE_COMPONENT
//   (ComponentClasses.h); an unknown class is logged and left out.
// - "fields" are set by name through the class's reflection description
//   (Describe; see ComponentClasses.h for which fields of its bases count).
//   An unknown field or a value of the wrong type is logged and skipped; the
//   other fields are still set. Values are read as JSON reads them; besides,
//   a described object of numbers takes an array ([x, y] for a Vector2) and
//   a Color takes "#rrggbb", "#rrggbbaa" or a colour name.
// - A field that refers to an object or a component (an engine::Handle<T>,
//   see FieldConverters.h) holds the path of a node relative to the template's
//   root ("Title/Label"; "" is the root itself). The component is the first of
//   type T on that node. References are resolved after the whole tree is
//   built; a path that finds nothing is logged and leaves the field empty.
// - Asset fields (sprites, textures, fonts, templates) hold a resource path.
//   A missing sprite becomes the placeholder of that name.
// - A node under a RectTransform gets one too, "rect" or not.
//
// Instantiating builds the tree under parent with the root inactive, sets the
// fields, resolves references, injects every component that has a Construct
// (when a resolver is given), then activates the root (unless the template's
// root is inactive) so Awake and OnEnable run as the engine runs them.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Injection.h"

namespace engine {

class Template {
public:
    // Null, with error set, when the text is not a template.
    static std::shared_ptr<Template> Parse(std::string_view json, std::string path, std::string* error = nullptr);

    ~Template();
    const std::string& Name() const;
    // The resource path it was loaded from (without ".json").
    const std::string& Path() const;
    // Whether copies start active; a loaded template is shared, so this
    // changes it for every later copy.
    bool RootActive() const;
    void SetRootActive(bool active);
    int NodeCount() const;

    struct Data;
    explicit Template(std::unique_ptr<Data> data);
    const Data& GetData() const { return *data_; }

private:
    std::unique_ptr<Data> data_;
};

// The copy's root, or null when it could not be made (logged); parent null makes a root of the scene.
GameObject* Instantiate(const Template& original, GameObject* parent = nullptr);
GameObject* Instantiate(const Template& original, GameObject* parent, IResolver& resolver);

// The first component of type T on the copy's root (null when there is none).
template <typename T>
T* Instantiate(const Template& original, GameObject* parent) {
    GameObject* root = Instantiate(original, parent);
    return root ? root->GetComponent<T>() : nullptr;
}
template <typename T>
T* Instantiate(const Template& original, GameObject* parent, IResolver& resolver) {
    GameObject* root = Instantiate(original, parent, resolver);
    return root ? root->GetComponent<T>() : nullptr;
}

}  // namespace engine
