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
