#pragma once

#include <memory>
#include <string>

namespace SceneFlow {

// The live loading screen, whatever draws it.
class ILoadingScreen {
public:
    virtual ~ILoadingScreen() = default;
    // False once its object is destroyed.
    virtual bool Exists() const = 0;
    virtual bool IsActive() const = 0;
    virtual void SetActive(bool active) = 0;
};

// Builds the loading screen from its template (kept across scene loads).
class ILoadingScreenLoader {
public:
    virtual ~ILoadingScreenLoader() = default;
    // Null when the template cannot be loaded.
    virtual std::unique_ptr<ILoadingScreen> Load(const std::string& path) = 0;
};

// Until the UI template exists: an empty object by the template's name that
// survives scene loads, so the flow and its timing are the real ones.
class StandInLoadingScreenLoader final : public ILoadingScreenLoader {
public:
    std::unique_ptr<ILoadingScreen> Load(const std::string& path) override;
};

}  // namespace SceneFlow
