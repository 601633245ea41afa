#pragma once

namespace engine::di {
class Container;
}

namespace Bootstrap {

class BindingTable;

// The platform-dependent social services, then the sign-in providers and the leaderboards.
class SocialInstaller {
public:
    explicit SocialInstaller(const BindingTable& table) : table(table) {}
    void InstallBindings(engine::di::Container& container);

private:
    const BindingTable& table;
};

}  // namespace Bootstrap
