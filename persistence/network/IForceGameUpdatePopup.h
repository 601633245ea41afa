#pragma once

namespace Network {

// Opens the forced-update popup (the popup controller's job once it exists).
class IForceGameUpdatePopup {
public:
    virtual ~IForceGameUpdatePopup() = default;
    virtual void Open() = 0;
};

// Until the popup controller exists: logs that the build is outdated.
class LoggingForceGameUpdatePopup final : public IForceGameUpdatePopup {
public:
    void Open() override;
};

}  // namespace Network
