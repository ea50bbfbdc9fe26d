/*
 * Builds a FakePlatform by creating each fake, handing its ownership to the matching slot in
 * services, and keeping a typed raw pointer to it.
 */
#include "fake_platform.h"

namespace {

template <typename Fake, typename Interface> Fake* install(std::unique_ptr<Interface>& slot) {
    auto fake = std::make_unique<Fake>();
    Fake* raw = fake.get();
    slot = std::move(fake);
    return raw;
}

} // namespace

// services is declared before the pointers, so it is already constructed when each initializer
// fills one of its slots.
FakePlatform::FakePlatform()
    : user(install<FakeUserAccount>(services.userAccount))
    , processes(install<FakeProcessList>(services.processList))
    , userRegistry(install<FakeRegistryStore>(services.userRegistry))
    , machineRegistry(install<FakeRegistryStore>(services.machineRegistry))
    , autostart(install<FakeAutostartEntry>(services.autostart))
    , screen(install<FakeScreenInfo>(services.screen))
    , opener(install<FakeDesktopOpener>(services.opener)) {}
