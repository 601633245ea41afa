#pragma once

namespace Services::Authentication {

// The platform's achievements, set up by the sign-in providers after a
// successful platform sign-in.
class IAchievementsHandler {
public:
    virtual ~IAchievementsHandler() = default;
    // Not named Initialize: the container calls Initialize() on everything it
    // builds, and this must wait for a sign-in.
    virtual void InitializeAchievements() = 0;
};

}  // namespace Services::Authentication
