#pragma once

class QDialog;
class QWidget;

// Runs the dialog modal to its owner alone: the owner waits, while the tray
// menu and the program's other windows keep answering. Returns the dialog's
// result. The dialog is the owner's child only while it runs, so a dialog
// that several windows share stays owned by whoever made it.
int execModalTo(QDialog& dialog, QWidget& owner);
