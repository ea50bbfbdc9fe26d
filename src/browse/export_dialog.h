#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class EventTable;
class QComboBox;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

// The export dialog: a folder chooser (a combo box and a tree over the file
// system, with the home folder and the mounted file systems at the top), the
// file type (the XML export, or iCalendar once setCalendarExport has given
// its writer) and the full name of the file to be written, the user's name
// (or "exported") + ".xml" or ".ics". Export writes every event there, over a
// file of that name, and closes; a failure is reported and the dialog stays.
class TDBExport : public QDialog {
    Q_OBJECT

public:
    TDBExport(const EventTable& table, std::function<QString()> userName,
              QWidget* parent = nullptr);

    // Writes every event to the named iCalendar file; throws what
    // exportCalendarFile throws.
    using CalendarExport = std::function<void(const QString& fileName)>;
    void setCalendarExport(CalendarExport writer);

    // The folder chosen in the tree, empty when none.
    QString selectedFolder() const;
    // Chooses path in the tree, opening the folders above it; false when it
    // is not under one of the tree's top folders.
    bool selectFolder(const QString& path);
    // The top folders of the tree: the home folder, then the mounted file
    // systems.
    QStringList topFolders() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void fillTopFolders();
    void loadChildren(QStandardItem* item);
    QStandardItem* folderItem(const QString& path, bool home);
    void showFileName();
    void stvTreeChange();
    void ShellComboBoxChange(int index);
    void bbExportClick();
    bool calendarChosen() const;
    QString fileToWrite() const;

    const EventTable& table;
    std::function<QString()> userName;
    QString exportBaseNameText;
    QString lastFolder;
    CalendarExport calendarExport;

    QComboBox* ShellComboBox;
    QTreeView* stvTree;
    QStandardItemModel* folders;
    QComboBox* cbFileType;
    QLineEdit* eFileName;
    QPushButton* bbExport;
    QPushButton* bbCancel;
};
