#pragma once

namespace engine::sdk {

// The engine's own ads service, as the game starts it during preloading.
class IEngineAds {
public:
    virtual ~IEngineAds() = default;
    // Not named Initialize: the container calls Initialize() on what it builds,
    // and the ads wait for the preloading.
    virtual void StartAds() = 0;
    virtual bool IsInitialized() const = 0;
};

// A desktop has no ads network: initialising only records that it was asked.
class LocalEngineAds final : public IEngineAds {
public:
    void StartAds() override;
    bool IsInitialized() const override { return initialized; }

private:
    bool initialized = false;
};

}  // namespace engine::sdk
