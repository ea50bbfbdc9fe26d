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
// system, with the home folder and the mounted file systems at the top) and
// the full name of the file to be written, the user's name (or "exported")
// + ".xml". Export writes every event there, over a file of that name, and
// closes; a failure is reported and the dialog stays.
class TDBExport : public QDialog {
    Q_OBJECT

public:
    TDBExport(const EventTable& table, std::function<QString()> userName,
              QWidget* parent = nullptr);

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

    const EventTable& table;
    std::function<QString()> userName;
    QString exportBaseNameText;
    QString lastFolder;

    QComboBox* ShellComboBox;
    QTreeView* stvTree;
    QStandardItemModel* folders;
    QLineEdit* eFileName;
    QPushButton* bbExport;
    QPushButton* bbCancel;
};
