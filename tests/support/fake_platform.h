/*
 * Fakes of the platform services keep their state in public fields that a test sets beforehand and
 * inspects afterwards, and their overridden methods only read or change those fields. The registry
 * and autostart fakes can be told to fail, throwing the service's error type, so tests can reach
 * failure paths. FakePlatform owns one of each fake except FakeSingleInstance inside a
 * PlatformServices and keeps typed pointers to them. FakeSingleInstance is built on its own.
 */
#pragma once

#include "platform/platform_services.h"
#include "platform/single_instance.h"

#include <QMap>
#include <QPair>
#include <QStringList>

#include <memory>

// Fakes of the platform services: plain values a test sets and reads.

class FakeUserAccount final : public UserAccount {
public:
    FakeUserAccount(QString profilePath = {}, QString loginText = QStringLiteral("login"))
        : profile(std::move(profilePath))
        , login(std::move(loginText)) {}
    QString profileFolder() const override { return profile; }
    QString loginName() const override { return login; }

    QString profile;
    QString login;
};

class FakeProcessList final : public ProcessList {
public:
    ProcessSnapshot snapshot() const override { return current; }
    ProcessSnapshot current;
};

class FakeRegistryStore final : public RegistryStore {
public:
    // Values are keyed by the (key, name) pair, so one name under two keys holds two values; an
    // unknown pair gives nullopt, not an empty string.
    std::optional<QString> read(const QString& key, const QString& name) const override {
        const auto found = values.constFind({key, name});
        if (found == values.constEnd())
            return std::nullopt;
        return *found;
    }
    void write(const QString& key, const QString& name, const QString& value) override {
        // With failWrites set, write and remove both throw before touching values, so the map
        // stays as it was.
        if (failWrites)
            throw RegistryError("write refused");
        values.insert({key, name}, value);
    }
    void remove(const QString& key, const QString& name) override {
        if (failWrites)
            throw RegistryError("remove refused");
        values.remove({key, name});
    }

    QMap<QPair<QString, QString>, QString> values;
    bool failWrites = false;
};

class FakeAutostartEntry final : public AutostartEntry {
public:
    bool exists() const override { return present; }
    void create() override {
        if (fail)
            throw AutostartError("create refused");
        present = true;
        // writes counts successful creates only; remove never changes it.
        ++writes;
    }
    void remove() override {
        // Removing an absent entry never throws, even with fail set; a present entry stays present
        // when its removal throws.
        if (fail && present)
            throw AutostartError("remove refused");
        present = false;
    }

    bool present = false;
    bool fail = false;
    int writes = 0;
};

class FakeScreenInfo final : public ScreenInfo {
public:
    QList<ScreenArea> screens() const override { return areas; }

    // By default one screen of 1024 by 768 whose second rectangle is 30 pixels shorter.
    QList<ScreenArea> areas{{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 738)}};
};

class FakeDesktopOpener final : public DesktopOpener {
public:
    bool open(const QString& fileOrAddress) override {
        opened.append(fileOrAddress);
        return succeed;
    }

    QStringList opened;
    bool succeed = true;
};

class FakeSingleInstance final : public SingleInstance {
public:
    bool tryAcquire() override {
        // heldElsewhere makes acquiring fail and leaves held unchanged.
        if (heldElsewhere)
            return false;
        held = true;
        return true;
    }
    void release() override { held = false; }

    bool heldElsewhere = false;
    bool held = false;
};

// A full set of fakes; the test reaches each through the typed accessors.
struct FakePlatform {
    // services owns every fake; the pointers below borrow them and stay valid only while services
    // keeps them in their slots.
    PlatformServices services;
    FakeUserAccount* user;
    FakeProcessList* processes;
    FakeRegistryStore* userRegistry;
    FakeRegistryStore* machineRegistry;
    FakeAutostartEntry* autostart;
    FakeScreenInfo* screen;
    FakeDesktopOpener* opener;

    FakePlatform();
};
