#pragma once

namespace engine::sdk {

// The engine's own ads service, as the game starts it during preloading.
class IEngineAds {
public:
    virtual ~IEngineAds() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
};

// A desktop has no ads network: initialising only records that it was asked.
class LocalEngineAds final : public IEngineAds {
public:
    void Initialize() override;
    bool IsInitialized() const override { return initialized; }

private:
    bool initialized = false;
};

}  // namespace engine::sdk
