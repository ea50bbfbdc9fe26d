/*
 * Export dialog that picks a folder, a file type and a derived file name, then writes every event
 * there. A program-triggered show rebuilds the texts, the file-type list (keeping the chosen
 * type), the base name and the top folders, then reselects the last folder or home. Tree items
 * read their subfolders lazily through loadChildren. Choosing in the tree updates the combo box
 * and the file name, and choosing in the combo box selects in the tree. Export goes through
 * exportEvents or the calendar writer; it accepts on success and reports a failure while staying
 * open.
 */
#include "browse/export_dialog.h"

#include "browse/calendar_file.h"
#include "browse/database_export.h"
#include "settings/language_file.h"
#include "settings/message_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Language-file section for every text of this form.
const QString formSection = QStringLiteral("DBEXPORT FORM");

QString formText(const char* key, const char* defaultText) {
    return languageText(formSection, QString::fromLatin1(key), QString::fromUtf8(defaultText));
}

// Item data roles: the folder's full path, and whether its subfolders have been read.
constexpr int pathRole = Qt::UserRole + 1;
constexpr int loadedRole = Qt::UserRole + 2;

// The mounted file systems a user can write to, "/" first, each once.
QStringList mountedFolders() {
    // Keeps volumes that are valid, ready and writable. "/" is added even when read-only; the list
    // is then deduplicated and sorted.
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !volume.isReadOnly())
            roots.append(volume.rootPath());
    roots.append(QStringLiteral("/"));
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    return roots;
}

// Equality, or a prefix ending in '/', so "/data2" is not under "/data". A folder ending in '/',
// like "/", holds every absolute path.
bool isUnder(const QString& path, const QString& folder) {
    return path == folder ||
           path.startsWith(folder.endsWith(u'/') ? folder : folder + QLatin1Char('/'));
}

} // namespace

TDBExport::TDBExport(const EventTable& eventTable, std::function<QString()> userNameSource,
                     QWidget* parent)
    : QDialog(parent)
    , table(eventTable)
    , userName(std::move(userNameSource))
    , ShellComboBox(new QComboBox(this))
    , stvTree(new QTreeView(this))
    , folders(new QStandardItemModel(this))
    , cbFileType(new QComboBox(this))
    , eFileName(new QLineEdit(this))
    , bbExport(new QPushButton(this))
    , bbCancel(new QPushButton(this)) {
    setObjectName(QStringLiteral("TDBExport"));
    ShellComboBox->setObjectName(QStringLiteral("ShellComboBox"));
    stvTree->setObjectName(QStringLiteral("stvTree"));
    cbFileType->setObjectName(QStringLiteral("cbFileType"));
    eFileName->setObjectName(QStringLiteral("eFileName"));
    bbExport->setObjectName(QStringLiteral("bbExport"));
    bbCancel->setObjectName(QStringLiteral("bbCancel"));

    // Eight entries show before the drop-down scrolls.
    ShellComboBox->setMaxVisibleItems(8);
    // Long paths must not widen the dialog.
    ShellComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ShellComboBox->setMinimumContentsLength(20);
    ShellComboBox->setMinimumWidth(265);
    stvTree->setModel(folders);
    stvTree->setHeaderHidden(true);
    stvTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    stvTree->setSelectionMode(QAbstractItemView::SingleSelection);
    stvTree->setMinimumSize(265, 193);
    // Offered once an iCalendar writer is set.
    cbFileType->setVisible(false);
    // Read-only, because the name is always derived from the folder, base name and type.
    eFileName->setReadOnly(true);
    bbExport->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    bbExport->setMinimumSize(130, 30);
    // Export is the default, so Enter writes the file.
    bbExport->setDefault(true);
    bbCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    bbCancel->setMinimumSize(130, 30);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bbExport);
    buttons->addWidget(bbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 3, 5, 4);
    layout->setSpacing(5);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(ShellComboBox);
    layout->addWidget(stvTree);
    layout->addWidget(cbFileType);
    layout->addWidget(eFileName);
    layout->addLayout(buttons);

    // The first expand of an item reads its subfolders; later expands return early.
    connect(stvTree, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { loadChildren(folders->itemFromIndex(index)); });
    connect(stvTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TDBExport::stvTreeChange);
    // activated fires only on a user's choice, not on the setCurrentIndex in stvTreeChange, so the
    // two handlers do not loop.
    connect(ShellComboBox, &QComboBox::activated, this, &TDBExport::ShellComboBoxChange);
    // A type change updates the extension shown in the name.
    connect(cbFileType, &QComboBox::currentIndexChanged, this, &TDBExport::showFileName);
    connect(bbExport, &QPushButton::clicked, this, &TDBExport::bbExportClick);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDBExport::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TDBExport::FormShow() {
    setWindowTitle(formText("DBExportCaption", "Adatbázis exportálása:"));
    bbExport->setText(formText("DBExportButtonExport", "Kivitel"));
    bbCancel->setText(formText("DBExportButtonCancel", "Mégse"));
    ShellComboBox->setAccessibleName(formText("FolderListName", "Mappa"));
    stvTree->setAccessibleName(formText("FolderTreeName", "Mappák"));
    eFileName->setAccessibleName(formText("FileNameName", "Az exportált fájl neve"));
    cbFileType->setAccessibleName(formText("FileTypeName", "Fájltípus"));
    // The current type is saved before clear resets it. Before the first fill the index is -1,
    // which becomes 0, the XML entry.
    const int fileType = std::max(cbFileType->currentIndex(), 0);
    cbFileType->clear();
    cbFileType->addItem(formText("FileTypeXml", "Vombrel e-Tirnel adatbázis (.xml)"));
    cbFileType->addItem(formText("FileTypeCalendar", "iCalendar naptár (.ics)"));
    cbFileType->setCurrentIndex(fileType);
    exportBaseNameText = exportBaseName(userName ? userName() : QString());

    // The tree is read afresh on every opening, so new folders and mounts show.
    fillTopFolders();
    // The last folder may be gone or unmounted, in which case home is chosen instead.
    if (lastFolder.isEmpty() || !selectFolder(lastFolder))
        selectFolder(QDir::homePath());
    // Called directly as well, because stvTreeChange runs only when the current index actually
    // changes.
    showFileName();
    stvTree->setFocus();
}

// The label is the last path component. A root has none, and the home item always shows its full
// native path.
QStandardItem* TDBExport::folderItem(const QString& path, bool home) {
    // Built once and shared by every call.
    static const QFileIconProvider icons;
    const QFileInfo info(path);
    QString text = info.fileName();
    if (text.isEmpty() || home)
        text = QDir::toNativeSeparators(path);
    auto* item = new QStandardItem(
        icons.icon(home ? QFileIconProvider::Folder
                        : (info.isRoot() ? QFileIconProvider::Drive : QFileIconProvider::Folder)),
        text);
    if (home)
        item->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    item->setData(path, pathRole);
    item->setData(false, loadedRole);
    item->setEditable(false);
    // A stand-in child shows the expander; the folder's own are read when
    // it is opened.
    item->appendRow(new QStandardItem);
    return item;
}

// Tree rows and combo entries are added in the same order, each combo entry carrying its path as
// data for findData.
void TDBExport::fillTopFolders() {
    folders->clear();
    ShellComboBox->clear();
    const QString home = QDir::homePath();
    for (const QString& path : topFolders()) {
        QStandardItem* item = folderItem(path, path == home);
        folders->appendRow(item);
        ShellComboBox->addItem(item->icon(), QDir::toNativeSeparators(path), path);
    }
}

QStringList TDBExport::topFolders() const {
    // Home comes first, then each mounted folder not already listed.
    QStringList tops{QDir::homePath()};
    for (const QString& root : mountedFolders())
        if (!tops.contains(root))
            tops.append(root);
    return tops;
}

// The loaded flag is set first, so an unreadable folder is not read again and ends with no
// children.
void TDBExport::loadChildren(QStandardItem* item) {
    if (item == nullptr || item->data(loadedRole).toBool())
        return;
    item->setData(true, loadedRole);
    item->removeRows(0, item->rowCount());
    const QDir folder(item->data(pathRole).toString());
    for (const QFileInfo& child :
         folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        item->appendRow(folderItem(child.absoluteFilePath(), false));
}

bool TDBExport::selectFolder(const QString& path) {
    // cleanPath turns "/a/b/" into "/a/b", so comparisons against stored paths match.
    const QString wanted = QDir::cleanPath(path);
    // The deepest top folder that holds the path, so the home folder wins
    // over "/".
    QStandardItem* item = nullptr;
    for (int row = 0; row < folders->rowCount(); ++row) {
        QStandardItem* top = folders->item(row);
        const QString topPath = top->data(pathRole).toString();
        // With home "/home/u" and "/" both holding "/home/u/docs", the longer path, home, is
        // chosen.
        if (isUnder(wanted, topPath) &&
            (item == nullptr || topPath.size() > item->data(pathRole).toString().size()))
            item = top;
    }
    if (item == nullptr)
        return false;
    // Walks down one level at a time, reading each level's children. If no child holds the path,
    // the folder is missing from the tree and the method fails.
    while (item->data(pathRole).toString() != wanted) {
        loadChildren(item);
        QStandardItem* next = nullptr;
        for (int row = 0; row < item->rowCount() && next == nullptr; ++row)
            if (isUnder(wanted, item->child(row)->data(pathRole).toString()))
                next = item->child(row);
        if (next == nullptr)
            return false;
        // Expanding fires loadChildren again, which returns at once because the item is already
        // loaded.
        stvTree->expand(item->index());
        item = next;
    }
    // Setting the current index fires stvTreeChange, which updates the combo box and the file
    // name.
    stvTree->setCurrentIndex(item->index());
    stvTree->scrollTo(item->index());
    return true;
}

QString TDBExport::selectedFolder() const {
    // With no current item the index is invalid and the path is empty.
    return stvTree->currentIndex().data(pathRole).toString();
}

void TDBExport::setCalendarExport(CalendarExport writer) {
    calendarExport = std::move(writer);
    // The type combo is shown only while a writer is set.
    cbFileType->setVisible(bool(calendarExport));
}

bool TDBExport::calendarChosen() const {
    // Index 1 is the iCalendar entry, the second one added in FormShow.
    return calendarExport && cbFileType->currentIndex() == 1;
}

QString TDBExport::fileToWrite() const {
    return exportFilePath(selectedFolder(), exportBaseNameText,
                          calendarChosen() ? u".ics" : u".xml");
}

void TDBExport::showFileName() {
    // A folder that isExportFolder rejects leaves the name empty and Export disabled.
    const bool usable = isExportFolder(selectedFolder());
    eFileName->setText(usable ? QDir::toNativeSeparators(fileToWrite()) : QString());
    bbExport->setEnabled(usable);
}

void TDBExport::stvTreeChange() {
    const QString folder = selectedFolder();
    // An empty selection keeps the previous folder for the next opening.
    if (!folder.isEmpty())
        lastFolder = folder;
    // The combo box shows the chosen folder: a top folder as itself, any
    // other as an extra first entry.
    int index = ShellComboBox->findData(folder);
    if (index < 0) {
        // More entries than top folders means an extra entry already sits at 0, so it is replaced
        // and there is never more than one.
        if (ShellComboBox->count() > folders->rowCount())
            ShellComboBox->removeItem(0);
        ShellComboBox->insertItem(0,
                                  stvTree->currentIndex().data(Qt::DecorationRole).value<QIcon>(),
                                  QDir::toNativeSeparators(folder), folder);
        index = 0;
    }
    ShellComboBox->setCurrentIndex(index);
    showFileName();
}

void TDBExport::ShellComboBoxChange(int index) {
    // Each entry's data is the folder path, so this selects the same folder in the tree.
    selectFolder(ShellComboBox->itemData(index).toString());
}

void TDBExport::bbExportClick() {
    // The name and type are read once, so the failure report names the file that was actually
    // tried.
    const QString fileName = fileToWrite();
    const bool calendar = calendarChosen();
    try {
        if (calendar)
            calendarExport(fileName);
        else
            exportEvents(table, fileName);
    } catch (const std::exception& error) {
        if (calendar)
            reportCalendarExportFailure(error, QDir::toNativeSeparators(fileName));
        else
            reportExportFailure(error, QDir::toNativeSeparators(fileName));
        return;
    }
    // The dialog closes only when the write did not throw.
    accept();
}
