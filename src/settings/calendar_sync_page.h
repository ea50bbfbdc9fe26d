#pragma once

#include "settings/calendar_sync_settings.h"

#include <QWidget>

class QLabel;
class QLineEdit;

// The options dialog's page of the calendar sync: the server's address, the
// user name, the calendar's name and the password. The password box starts
// empty each time; a password typed there is handed on when the options are
// confirmed, never written to settings.ini.
class CalendarSyncPage : public QWidget {
    Q_OBJECT
public:
    explicit CalendarSyncPage(QWidget* parent = nullptr);

    void readTexts();
    void load(const CalendarSyncSettings& values);
    CalendarSyncSettings values() const;
    QString password() const;

    QLabel* lCalendarHint;
    QLabel* lServer;
    QLineEdit* eServer;
    QLabel* lUser;
    QLineEdit* eUser;
    QLabel* lCollection;
    QLineEdit* eCollection;
    QLabel* lCalendarPassword;
    QLineEdit* eCalendarPassword;
};
