/*
 * Reparents the dialog to the owner as window-modal for the length of exec, then restores its old
 * parent-free state and modality.
 */
#include "settings/modal_dialog.h"

#include <QDialog>

int execModalTo(QDialog& dialog, QWidget& owner) {
    const Qt::WindowFlags flags = dialog.windowFlags();
    const Qt::WindowModality modality = dialog.windowModality();
    dialog.setParent(&owner, flags);
    dialog.setWindowModality(Qt::WindowModal);
    const int result = dialog.exec();
    dialog.setParent(nullptr, flags);
    dialog.setWindowModality(modality);
    return result;
}
