#pragma once

#include "store/event_table.h"

#include <QString>

// The order in which lists show events.
inline constexpr char eventListOrder[] = "Date;Time;Title";

// Puts back the view settings that a walk of the whole table changes: the
// sort order, the filtering state and the cursor's place.
class ViewSettingsGuard {
public:
    explicit ViewSettingsGuard(EventTable& table_)
        : table(table_)
        , sortFields(table.sortFields())
        , filtered(table.isFiltered())
        , place(table.position()) {}
    ~ViewSettingsGuard() {
        table.setSortFields(sortFields);
        table.setFiltered(filtered);
        if (table.isActive())
            table.moveTo(place);
    }
    ViewSettingsGuard(const ViewSettingsGuard&) = delete;
    ViewSettingsGuard& operator=(const ViewSettingsGuard&) = delete;

private:
    EventTable& table;
    QString sortFields;
    bool filtered;
    int place;
};
