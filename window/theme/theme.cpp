#include "theme/theme.h"

#include "theme/colours.h"

#include <QApplication>
#include <QFont>

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// The sheets below name their colours ("@card"); each name stands for the colour of that name
// in colours.h, so that every colour is written once.
QString with_colours(QString text)
{
    // Longer names first, so that "@card" does not take the start of "@card_border".
    std::vector<colour::Named> names(std::begin(colour::palette), std::end(colour::palette));
    std::ranges::sort(names, std::greater{},
                      [](const colour::Named& n) { return std::string_view(n.name).size(); });
    for (const colour::Named& named : names)
        text.replace(QLatin1Char('@') + QLatin1String(named.name), QLatin1String(named.value));
    return text;
}

// How a disabled button looks, with `border` for its border.
QString disabled_button_look(const QString& border)
{
    return QStringLiteral("background:@card_soft; border:%1; color:@disabled_text;").arg(border);
}

const QString DISABLED_BORDER = QStringLiteral("1px solid @card_soft_border");

} // namespace

const QString DARK_QSS = with_colours(QStringLiteral(R"qss(
QWidget { background:@page; color:@text; font-family:"Segoe UI"; font-size:12px; }
QFrame#Card { background:@card; border:1px solid @card_border; border-radius:16px; }
QFrame#CardSoft { background:@card_soft; border:1px solid @card_soft_border; border-radius:16px; }
QLabel#Title { font-size:20px; font-weight:800; }
QLabel#Sub { color:@muted; }
QLabel#Pill { padding:6px 10px; border-radius:999px; background:@raised; border:1px solid @raised_border; color:@muted; font-weight:700; }
QLineEdit, QSpinBox { background:@page; border:1px solid @input_border; border-radius:12px; padding:10px 12px; }
QLineEdit:focus, QSpinBox:focus { border:1px solid @accent; }
QPushButton { background:@raised; border:1px solid @raised_border; border-radius:12px; padding:10px 14px; font-weight:700; }
QPushButton:hover { border:1px solid @accent; }
QPushButton:pressed { background:@card; }
QPushButton#Primary { background:qlineargradient(x1:0,y1:0,x2:1,y2:0, stop:0 @accent_deep, stop:1 @accent); border:0px; color:@on_accent; }
QPushButton#Danger { background:@danger; border:1px solid @danger_border; color:@danger_text; }
QPushButton:disabled { %1 }
QTableWidget { background:@card; border:1px solid @card_border; border-radius:16px; gridline-color:@card_border; selection-background-color:@selection; selection-color:@text; }
QHeaderView::section { background:@page; color:@muted; border:0px; padding:10px; font-weight:800; }
QTextEdit { background:@card; border:1px solid @card_border; border-radius:16px; padding:12px; }
)qss")
                                          .arg(disabled_button_look(DISABLED_BORDER)));

// They draw on every platform what the theme means (visible focus, arrows inside the spin
// boxes' rounded border, dark scroll bars, menus and tooltips), which the toolkit otherwise
// leaves undone or draws in its own light colours, and they draw the Status changes list as
// the results table is drawn. The sheet's first rule grounds every widget in the page colour,
// labels included: a label on a card shows the card instead, and only the pills keep a ground
// of their own.
const QString DARK_QSS_ADDITIONS = with_colours(QStringLiteral(R"qss(
QFrame#Card QLabel, QFrame#CardSoft QLabel { background:transparent; }
QFrame#Card QLabel#Pill { background:@raised; }
QTableWidget QHeaderView { background:transparent; }
QHeaderView::section:first { border-top-left-radius:15px; }
QHeaderView::section:last { border-top-right-radius:15px; }
QPushButton:focus { border:2px solid @accent; padding:9px 13px; }
QPushButton#Primary:focus { border:2px solid @text; padding:8px 12px; }
QTableWidget { outline:0px; }
QTableWidget:focus { border:1px solid @accent; }
QTableView#ChangesList { background:@card; border:1px solid @card_border; border-radius:16px; gridline-color:@card_border; selection-background-color:@selection; selection-color:@text; outline:0px; }
QTableView#ChangesList:focus { border:1px solid @accent; }
QTableView#ChangesList QHeaderView { background:transparent; }
QTextEdit:focus { border:1px solid @accent; }
QSpinBox { padding-right:2px; }
QSpinBox::up-button, QSpinBox::down-button {
  subcontrol-origin:border; width:14px; border:0px; border-radius:4px; background:transparent; }
QSpinBox::up-button { subcontrol-position:top right; margin:6px 9px 0px 0px; }
QSpinBox::down-button { subcontrol-position:bottom right; margin:0px 9px 6px 0px; }
QSpinBox::up-button:hover, QSpinBox::down-button:hover { background:@card_border; }
QSpinBox::up-arrow { image:url(:/theme/arrows/up-normal.png); }
QSpinBox::down-arrow { image:url(:/theme/arrows/down-normal.png); }
QSpinBox::up-arrow:disabled, QSpinBox::up-arrow:off { image:url(:/theme/arrows/up-disabled.png); }
QSpinBox::down-arrow:disabled, QSpinBox::down-arrow:off { image:url(:/theme/arrows/down-disabled.png); }
QScrollBar { background:@card; border:0px; margin:0px; }
QScrollBar:vertical { width:12px; }
QScrollBar:horizontal { height:12px; }
QScrollBar::handle { background:@raised_border; border-radius:3px; }
QScrollBar::handle:hover { background:@raised_hover; }
QScrollBar::handle:vertical { min-height:28px; margin:12px 3px 12px 3px; }
QScrollBar::handle:horizontal { min-width:28px; margin:3px 12px 3px 12px; }
QScrollBar::add-line, QScrollBar::sub-line { width:0px; height:0px; border:0px; background:transparent; }
QScrollBar::add-page, QScrollBar::sub-page { background:transparent; }
QMenu { background:@raised; border:1px solid @raised_border; padding:4px; }
QMenu::item { background:transparent; padding:7px 16px; border-radius:8px; }
QMenu::item:selected { background:@selection; border:1px solid @accent; }
QCheckBox { spacing:8px; }
QCheckBox::indicator { width:14px; height:14px; border:1px solid @raised_border; border-radius:4px; background:@page; }
QCheckBox::indicator:hover { border:1px solid @accent; }
QCheckBox::indicator:checked { background:@accent; border:1px solid @accent; image:url(:/theme/check/check.png); }
QCheckBox::indicator:focus { border:1px solid @text; }
QToolTip { background:@raised; color:@text; border:1px solid @raised_border; padding:5px 8px; }
)qss"));

QString disabled_button_sheet(const QString& border)
{
    return with_colours(
        QStringLiteral("QPushButton:disabled { %1 }")
            .arg(disabled_button_look(border.isEmpty() ? DISABLED_BORDER : border)));
}

QString pill_span_style(const QString& bg, const QString& fg)
{
    return QStringLiteral("padding:6px 10px;border-radius:999px;background:%1;color:%2;"
                          "font-weight:800;")
        .arg(bg, fg);
}

QString pill_round_ends(int height)
{
    return QStringLiteral("border-radius:%1px;").arg(height / 2);
}

void request_application_font()
{
    // Where Segoe UI is missing (every system but Windows), the face put in its place is one
    // of close widths, so that the controls fit the window as they do on Windows.
    QFont::insertSubstitution(QStringLiteral("Segoe UI"), QStringLiteral("Liberation Sans"));
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10));
}

void apply_theme(QApplication& app)
{
    QApplication::setStyle(QStringLiteral("Fusion"));
    request_application_font();
    app.setStyleSheet(DARK_QSS);
}
