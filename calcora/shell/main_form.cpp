// Building the main window: the control in the middle with its initial
// state, the cool bar's two tool bars, the size box, the status bar, the
// tray icon, and the window events that lead to the handlers.
#include "calcora/shell/main_form.h"

#include "calcora/shell/menu_table.h"
#include "calcora/shell/status_bar.h"

#include "platform/application.h"
#include "platform/fonts.h"
#include "platform/tray_icon.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QVBoxLayout>

static void initCalcoraResources() { Q_INIT_RESOURCE(calcora_shell); }

TForm1::TForm1(std::unique_ptr<sheet::dispatch::Component> control, QWidget* parent)
    : QMainWindow(parent), control_(std::move(control))
{
    initCalcoraResources();
    FBook1 = std::make_unique<TSheetBook>(*control_);
    FBook1->OnSelChange = platform::guarded(this, &TForm1::FBook1SelChange);
    FBook1->OnModified = platform::guarded(this, &TForm1::FBook1Modified);
    buildWindow();
    buildStateItems();
    buildSizeBox();
    buildMenus(*this);
}

TForm1::~TForm1()
{
    // The binding detaches from the control before the control goes.
    FBook1.reset();
}

void TForm1::registerAction(QAction* a) { actions_.insert(a->objectName(), a); }

void TForm1::buildWindow()
{
    setWindowTitle(QStringLiteral("Calcora One"));
    setWindowIcon(QIcon(QStringLiteral(":/calcora/icons/calcora.svg")));
    resize(801, 448);
    setFont(platform::pixelFont(QStringLiteral("MS Sans Serif"), 10));

    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* grid = qobject_cast<QWidget*>(control_->object());
    grid->setObjectName(QStringLiteral("FBook1"));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(grid, 1);
    grid->setFocusPolicy(Qt::StrongFocus);
    grid->setFocus();
    StatusBar1 = new TStatusBar({130, 100, 50}, centre);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);
    setCentralWidget(centre);

    PopupMenu1 = new QMenu(this);
    PopupMenu2 = new QMenu(this);
    connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint& at) {
        if (!PopupMenu1->isEmpty())
            PopupMenu1->popup(grid->mapToGlobal(at));
    });

    // The cool bar: two bands, one above the other, over a soft gradient.
    ToolBar1 = new QToolBar(QStringLiteral("ToolBar1"), this);
    ToolBar2 = new QToolBar(QStringLiteral("ToolBar2"), this);
    for (QToolBar* bar : {ToolBar1, ToolBar2}) {
        bar->setObjectName(bar->windowTitle());
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setIconSize(QSize(16, 16));
        bar->setMinimumHeight(28);
        bar->setContextMenuPolicy(Qt::PreventContextMenu);
        bar->setStyleSheet(QStringLiteral("QToolBar { border: none; spacing: 0px; padding: 0px;"
                                          " background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                                          " stop:0 #f4f8ff, stop:1 #d8e4f8); }"
                                          "QToolButton { border: none; } QToolButton:hover { background: white; }"
                                          // The style buttons show the selection's font as pressed.
                                          "QToolButton:checked { background: #c4d6f4; border: 1px solid #5f84c4; }"));
    }
    addToolBar(Qt::TopToolBarArea, ToolBar1);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, ToolBar2);

    RxTrayIcon1 = new platform::TrayIcon(this);
    RxTrayIcon1->setIcon(QIcon(QStringLiteral(":/calcora/icons/calcora.svg")));
    RxTrayIcon1->setHint(QStringLiteral("Calcora One"));
    RxTrayIcon1->show();
}

void TForm1::buildStateItems()
{
    struct StateItem
    {
        QAction** action;
        const char* name;
        const char* caption;
        bool checkable;
    };
    const StateItem items[] = {
        {&ShowFormule1, "ShowFormule1", "Show Formula", true},
        {&TypeMarkers1, "TypeMarkers1", "Show Type Markers", true},
        {&Gridlines, "Gridlines", "Gridlines On", true},
        {&OnTop1, "OnTop1", "Top", true},
        {&Bottom1, "Bottom1", "Bottom", true},
        {&Off1, "Off1", "Off", true},
        {&Query1, "Query1", "Query...", false},
        {&Disconnect1, "Disconnect1", "Disconnect", false},
        {&btnQuery, "btnQuery", "Query", false},
        {&btnBold, "btnBold", "Bold", true},
        {&btnItalic, "btnItalic", "Italic", true},
        {&btnUnderline, "btnUnderline", "Underline", true},
        {&Help2, "Help2", "Help in Afrikaans", true},
        {&HelpinEnglish1, "HelpinEnglish1", "Help in English", true},
    };
    for (const StateItem& s : items) {
        auto* a = new QAction(QString::fromLatin1(s.caption), this);
        a->setObjectName(QLatin1String(s.name));
        a->setCheckable(s.checkable);
        registerAction(a);
        *s.action = a;
    }
    // Querying needs a connection first.
    Query1->setEnabled(false);
    Disconnect1->setEnabled(false);
    btnQuery->setEnabled(false);
}

void TForm1::buildSizeBox()
{
    sedtSize = new QSpinBox(this);
    sedtSize->setObjectName(QStringLiteral("sedtSize"));
    sedtSize->setRange(6, 500);
    sedtSize->setSingleStep(2);
    sedtSize->setValue(10);
    sedtSize->setFixedSize(52, 28);
    sedtSize->setFont(platform::pixelFont(QStringLiteral("MS Sans Serif"), 13, true));
    // Nothing is typed into the number, so stepping leaves it unmarked.
    sedtSize->setStyleSheet(
        QStringLiteral("QSpinBox { background: white; selection-background-color: white; selection-color: black; }"));
    sedtSize->setToolTip(QStringLiteral("Text Size"));
    sedtSize->setStatusTip(QStringLiteral("Changes the Text size."));
    // The number is only ever stepped, never typed.
    if (auto* edit = sedtSize->findChild<QLineEdit*>())
        edit->setReadOnly(true);
    connect(sedtSize, &QSpinBox::valueChanged, this, platform::guarded(this, &TForm1::sedtSizeChange));
}

bool TForm1::event(QEvent* e)
{
    // Status texts of menu items and tool buttons are the hint routing's,
    // not the main window's own status bar handling.
    if (e->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(e)->tip();
        platform::Application::instance().guard([&] { ApplicationEvents1Hint(tip); });
        return true;
    }
    return QMainWindow::event(e);
}

void TForm1::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    platform::Application::instance().guard([this] { FormShow(); });
}

void TForm1::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    if (e->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        // The window's activation work is done the first time it becomes
        // active; later activations come back from the program's own modal
        // boxes and must not reset the control's state.
        if (!activated_) {
            activated_ = true;
            platform::Application::instance().guard([this] { FormActivate(); });
        }
    } else {
        platform::Application::instance().guard([this] { FormDeactivate(); });
    }
}

void TForm1::closeEvent(QCloseEvent* e)
{
    // Exit has asked its questions already; ending the program closes the
    // window without asking again.
    if (terminateRequested_) {
        e->accept();
        return;
    }
    bool closes = false;
    platform::Application::instance().guard([&] { closes = FormClose(); });
    if (closes)
        e->accept();
    else
        e->ignore();
}

void TForm1::terminateProgram()
{
    terminateRequested_ = true;
    platform::Application::instance().terminate();
}
