#include "app_info.h"
#include "colours.h"

// Disabled buttons are drawn from the colours that the buttons with a sheet of their own
// restate.
const QString DARK_QSS = QStringLiteral(R"qss(
QWidget { background:#070b14; color:#e8edf6; font-family:"Segoe UI"; font-size:12px; }
QFrame#Card { background:#0b1220; border:1px solid #162238; border-radius:16px; }
QFrame#CardSoft { background:#0a1020; border:1px solid #121b2d; border-radius:16px; }
QLabel#Title { font-size:20px; font-weight:800; }
QLabel#Sub { color:#9fb2c7; }
QLabel#Pill { padding:6px 10px; border-radius:999px; background:#0f1a2b; border:1px solid #1f2b40; color:#9fb2c7; font-weight:700; }
QLineEdit, QSpinBox { background:#070b14; border:1px solid #1a2a45; border-radius:12px; padding:10px 12px; }
QLineEdit:focus, QSpinBox:focus { border:1px solid #3aa0ff; }
QPushButton { background:#0f1a2b; border:1px solid #1f2b40; border-radius:12px; padding:10px 14px; font-weight:700; }
QPushButton:hover { border:1px solid #3aa0ff; }
QPushButton:pressed { background:#0b1220; }
QPushButton#Primary { background:qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 #1b4bff, stop:1 #3aa0ff); border:0px; color:#061022; }
QPushButton#Danger { background:#2a0f14; border:1px solid #5a1f2b; color:#ffb2b2; }
)qss") + QStringLiteral("QPushButton:disabled { %1 }").arg(colour::disabled_button_look()) +
                         QStringLiteral(R"qss(
QTableWidget { background:#0b1220; border:1px solid #162238; border-radius:16px; gridline-color:#162238; selection-background-color:#122645; selection-color:#e8edf6; }
QHeaderView::section { background:#070b14; color:#9fb2c7; border:0px; padding:10px; font-weight:800; }
QTextEdit { background:#0b1220; border:1px solid #162238; border-radius:16px; padding:12px; }
)qss");

// Additions to the theme, set on the window's content beside the application sheet: they draw
// on every platform what the theme means (visible focus, arrows inside the spin boxes' rounded
// border, dark scroll bars), which the toolkit otherwise leaves undone or draws in its own
// light colours.
const QString DARK_QSS_ADDITIONS = QStringLiteral(R"qss(
QPushButton:focus { border:2px solid #3aa0ff; padding:9px 13px; }
QPushButton#Primary:focus { border:2px solid #e8edf6; padding:8px 12px; }
QTableWidget { outline:0px; }
QTableWidget:focus { border:1px solid #3aa0ff; }
QTextEdit:focus { border:1px solid #3aa0ff; }
QSpinBox { padding-right:2px; }
QSpinBox::up-button, QSpinBox::down-button {
  subcontrol-origin:border; width:14px; border:0px; border-radius:4px; background:transparent; }
QSpinBox::up-button { subcontrol-position:top right; margin:6px 9px 0px 0px; }
QSpinBox::down-button { subcontrol-position:bottom right; margin:0px 9px 6px 0px; }
QSpinBox::up-button:hover, QSpinBox::down-button:hover { background:#162238; }
QSpinBox::up-arrow { image:url(:/theme/arrows/up-normal.png); }
QSpinBox::down-arrow { image:url(:/theme/arrows/down-normal.png); }
QSpinBox::up-arrow:disabled, QSpinBox::up-arrow:off { image:url(:/theme/arrows/up-disabled.png); }
QSpinBox::down-arrow:disabled, QSpinBox::down-arrow:off { image:url(:/theme/arrows/down-disabled.png); }
QScrollBar { background:#0b1220; border:0px; margin:0px; }
QScrollBar:vertical { width:12px; }
QScrollBar:horizontal { height:12px; }
QScrollBar::handle { background:#1f2b40; border-radius:3px; }
QScrollBar::handle:hover { background:#2c3d5a; }
QScrollBar::handle:vertical { min-height:28px; margin:12px 3px 12px 3px; }
QScrollBar::handle:horizontal { min-width:28px; margin:3px 12px 3px 12px; }
QScrollBar::add-line, QScrollBar::sub-line { width:0px; height:0px; border:0px; background:transparent; }
QScrollBar::add-page, QScrollBar::sub-page { background:transparent; }
)qss");
