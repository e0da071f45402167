// The window's layout, its modes and the enabled state of every command.
#include "contacta/main_form.h"

#include "contacta/contact_list.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/flat_menu.h"
#include "platform/fonts.h"
#include "platform/tray_icon.h"
#include "platform/widgets/container.h"
#include "platform/widgets/glyph_button.h"
#include "platform/widgets/labeled_edit.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

using platform::guarded;

// The pictures live in the window's library, whose resources must be
// registered by hand.
static void initContactaResources() { Q_INIT_RESOURCE(contacta); }

namespace {

const QColor kBlue(16, 132, 208);
const QColor kPanel(239, 235, 222);
const QColor kLabelBlue(0, 0, 206);
const QString kSansSerif = QStringLiteral("MS Sans Serif");

QIcon themedIcon(const char* themeName, const char* ownPicture)
{
    return QIcon::fromTheme(QString::fromLatin1(themeName), QIcon(QString::fromLatin1(ownPicture)));
}

void styleRoundPanel(platform::TRoundPanel* panel)
{
    panel->setBackground(kPanel);
    panel->setCornerWidth(20);
    panel->setBorder(Qt::black, 2);
    panel->setOuterColor(kBlue);
    panel->setAntialiased(true);
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    initContactaResources();
    buildWindow();
    buildEntryPanel();
    buildPopupMenu();
    buildTabOrder();
    connectHandlers();
}

TMainForm::~TMainForm() = default;

void TMainForm::buildWindow()
{
    setWindowTitle(QStringLiteral("Address Book"));
    setFixedSize(598, 441);
    setFont(platform::pixelFont(kSansSerif, 10));

    Container1 = new platform::TContainer(this);
    Container1->setGeometry(0, 0, 598, 441);
    Container1->setBackground(kBlue);
    Container1->setBorder(Qt::black, 1);

    RoundPanel2 = new platform::TRoundPanel(Container1);
    RoundPanel2->setGeometry(13, 10, 488, 40);
    styleRoundPanel(RoundPanel2);
    RoundPanel2->setCaption(QStringLiteral("Address Book"));
    RoundPanel2->setCaptionFont(platform::pixelFont(QStringLiteral("Arial"), 21, true));
    RoundPanel2->setCaptionColor(Qt::black);

    GlyphButton1 = new platform::TSmallToolButton(platform::TSmallToolButton::Glyph::Close, Container1);
    GlyphButton1->setGeometry(576, 8, 15, 15);
    GlyphButton2 = new platform::TSmallToolButton(platform::TSmallToolButton::Glyph::Minimize, Container1);
    GlyphButton2->setGeometry(560, 8, 15, 15);

    ListBox1 = new contacta::ContactList(Container1);
    ListBox1->setGeometry(13, 59, 488, 230);
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListBox1->setStyleSheet(QStringLiteral("QListView { background: white; }"));

    Memo1 = new QPlainTextEdit(Container1);
    Memo1->setGeometry(20, 65, 475, 209);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont memoFont = platform::pixelFont(kSansSerif, 15, true);
    memoFont.setFixedPitch(true);
    Memo1->setFont(memoFont);
    Memo1->setVisible(false);

    struct ButtonRow
    {
        platform::TGlyphButton** button;
        const char* caption;
        int top;
        bool red;
    };
    const ButtonRow rows[] = {
        {&btnDisplayAdd, "&Display", 59, false}, {&btnNewAdd, "&New", 85, false},
        {&btnEdit, "&Edit", 111, false},         {&btnSave, "&Save", 137, true},
        {&btnDelete, "De&lete", 163, false},     {&btnCancel, "&Cancel", 189, false},
        {&btnPrint, "&Print", 215, false},       {&btnPrintAll, "Print &All", 241, false},
        {&btnExit, "&Exit", 267, true},
    };
    for (const ButtonRow& row : rows) {
        auto* b = new platform::TGlyphButton(QString::fromLatin1(row.caption), Container1);
        b->setGeometry(507, row.top, 79, 22);
        b->setFont(platform::pixelFont(kSansSerif, 15, true));
        b->setTextColor(row.red ? QColor(Qt::red) : QColor(Qt::black));
        *row.button = b;
    }
    setCommandEnabled(btnEdit, false);
    setCommandEnabled(btnSave, false);

    RxTrayIcon1 = new platform::TrayIcon(this);
    RxTrayIcon1->setIcon(QIcon(QStringLiteral(":/contacta/icons/contacta.svg")));
    RxTrayIcon1->setHint(QStringLiteral("Contacta"));
}

void TMainForm::buildEntryPanel()
{
    RoundPanel1 = new platform::TRoundPanel(Container1);
    RoundPanel1->setGeometry(13, 295, 573, 135);
    styleRoundPanel(RoundPanel1);
    RoundPanel1->setFont(platform::pixelFont(kSansSerif, 11));
    RoundPanel1->setTextShadow(Qt::white);

    struct EditRow
    {
        platform::TLabeledEdit** edit;
        const char* label;
        const char* text;
        int left, top, width, height;
    };
    const EditRow rows[] = {
        {&edtName, "Name", "Insert Name Here", 7, 21, 280, 20},
        {&edtEmail, "E-mail Address", "E-mail Address", 7, 62, 280, 20},
        {&edtTele, "Telephone - Cellphone - Fax Number", "Telephone Number", 7, 102, 280, 21},
        {&edtStreet, "Street or Box Address", "Street Address", 293, 21, 273, 20},
        {&edtTown, "Town or City Name", "Town", 293, 62, 273, 20},
        {&edtCode, "Postal Code", "Code", 293, 102, 98, 21},
        {&edtBirth, "Birthday", "Birthday", 397, 102, 169, 21},
    };
    for (const EditRow& row : rows) {
        auto* e = new platform::TLabeledEdit(RoundPanel1);
        e->setFrame(false);
        e->setFont(platform::pixelFont(kSansSerif, 11, true));
        e->setText(QString::fromLatin1(row.text));
        platform::TShadowLabel* label = e->EditLabel();
        label->setText(QString::fromLatin1(row.label));
        label->setFont(platform::pixelFont(kSansSerif, 15, true));
        label->setTextColor(kLabelBlue);
        label->setShadow(RoundPanel1->textShadow());
        e->place(row.left, row.top, row.width, row.height);
        *row.edit = e;
    }

    btnSendMail = new platform::TGlyphButton(QStringLiteral("Send Mail"), RoundPanel1);
    btnSendMail->setGeometry(128, 43, 73, 17);
    btnSendMail->setFont(RoundPanel1->font());
    btnSendMail->setTextColor(kLabelBlue);
    setCommandEnabled(btnSendMail, false);
}

void TMainForm::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    platform::applyFlatStyle(PopupMenu1, 24);
    // The pictures of the menu, in the order the menu refers to them:
    // copy address, new, edit, print.
    const QIcon ImageList1[] = {
        themedIcon("edit-copy", ":/contacta/icons/copy_address.svg"),
        themedIcon("document-new", ":/contacta/icons/new.svg"),
        themedIcon("document-edit", ":/contacta/icons/edit.svg"),
        themedIcon("document-print", ":/contacta/icons/print.svg"),
    };
    Edit1 = PopupMenu1->addAction(ImageList1[2], QStringLiteral("Edit"));
    New1 = PopupMenu1->addAction(ImageList1[1], QStringLiteral("New"));
    N1 = PopupMenu1->addSeparator();
    Print1 = PopupMenu1->addAction(ImageList1[3], QStringLiteral("Print"));
    CopyAddress1 = PopupMenu1->addAction(ImageList1[0], QStringLiteral("Copy Address"));
    Import1 = PopupMenu1->addAction(QIcon::fromTheme(QStringLiteral("document-import")),
                                    QStringLiteral("Import Contacts..."));
    Export1 = PopupMenu1->addAction(QIcon::fromTheme(QStringLiteral("document-export")),
                                    QStringLiteral("Export Contacts..."));
    heldControls_ = {btnDisplayAdd, btnSave, btnDelete, btnPrint, btnPrintAll, Print1, CopyAddress1, Import1, Export1};
}

void TMainForm::buildTabOrder()
{
    const QList<QWidget*> order = {btnNewAdd, btnExit,   btnDisplayAdd, ListBox1,    btnPrint,   btnSave,  btnCancel,
                                   Memo1,     btnDelete, btnEdit,       btnPrintAll, edtName,    edtEmail, edtTele,
                                   edtCode,   edtBirth,  edtTown,       edtStreet,   btnSendMail};
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void TMainForm::connectHandlers()
{
    auto clicked = &QAbstractButton::clicked;
    connect(btnDisplayAdd, clicked, this, guarded([this] { btnDisplayAddClick(btnDisplayAdd); }));
    connect(ListBox1, &QAbstractItemView::doubleClicked, this, guarded([this] { btnDisplayAddClick(ListBox1); }));
    connect(btnNewAdd, clicked, this, guarded([this] { btnNewAddClick(btnNewAdd); }));
    connect(New1, &QAction::triggered, this, guarded([this] { btnNewAddClick(New1); }));
    connect(btnEdit, clicked, this, guarded(this, &TMainForm::btnEditClick));
    connect(Edit1, &QAction::triggered, this, guarded(this, &TMainForm::btnEditClick));
    connect(btnSave, clicked, this, guarded([this] { btnSaveClick(btnSave); }));
    connect(btnCancel, clicked, this, guarded(this, &TMainForm::btnCancelClick));
    connect(btnDelete, clicked, this, guarded(this, &TMainForm::btnDeleteClick));
    connect(btnExit, clicked, this, guarded(this, &TMainForm::btnExitClick));
    connect(GlyphButton1, clicked, this, guarded(this, &TMainForm::btnExitClick));
    connect(GlyphButton2, clicked, this, guarded(this, &TMainForm::GlyphButton2Click));
    connect(Container1, &platform::TContainer::mouseDown, this, guarded(this, &TMainForm::Container1MouseDown));
    connect(RoundPanel2, &platform::TRoundPanel::mouseDown, this, guarded(this, &TMainForm::Container1MouseDown));
    connect(btnPrint, clicked, this, guarded(this, &TMainForm::btnPrintClick));
    connect(Print1, &QAction::triggered, this, guarded(this, &TMainForm::btnPrintClick));
    connect(btnPrintAll, clicked, this, guarded(this, &TMainForm::btnPrintAllClick));
    connect(CopyAddress1, &QAction::triggered, this, guarded(this, &TMainForm::CopyAddress1Click));
    connect(btnSendMail, clicked, this, guarded(this, &TMainForm::btnSendMailClick));
    connect(Import1, &QAction::triggered, this, guarded(this, &TMainForm::Import1Click));
    connect(Export1, &QAction::triggered, this, guarded(this, &TMainForm::Export1Click));
    connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (ListBox1->isVisible())
            PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(pos));
    });
}

// --- Enabled states and the hold of commands during a print job.

void TMainForm::setCommandEnabled(QObject* control, bool on)
{
    enabled_[control] = on;
    applyEnabled(control);
}

bool TMainForm::isCommandEnabled(QObject* control) const
{
    if (const auto it = enabled_.constFind(control); it != enabled_.constEnd())
        return *it;
    return true;
}

void TMainForm::applyEnabled(QObject* control)
{
    const bool on = isCommandEnabled(control) && !(commandsHeld() && heldControls_.contains(control));
    if (auto* w = qobject_cast<QWidget*>(control))
        w->setEnabled(on);
    else if (auto* a = qobject_cast<QAction*>(control))
        a->setEnabled(on);
}

TMainForm::CommandHold::CommandHold(TMainForm& form) : form_(form)
{
    if (form_.holds_++ == 0)
        for (QObject* c : form_.heldControls_)
            form_.applyEnabled(c);
}

TMainForm::CommandHold::~CommandHold()
{
    if (--form_.holds_ == 0)
        for (QObject* c : form_.heldControls_)
            form_.applyEnabled(c);
}

// The commands that New and Edit switch off and Save and Cancel switch on.
void TMainForm::setBrowseCommands(bool browse)
{
    for (QObject* c :
         {static_cast<QObject*>(btnDisplayAdd), static_cast<QObject*>(btnPrint), static_cast<QObject*>(btnExit),
          static_cast<QObject*>(btnNewAdd), static_cast<QObject*>(btnDelete), static_cast<QObject*>(btnEdit),
          static_cast<QObject*>(btnPrintAll)})
        setCommandEnabled(c, browse);
    setCommandEnabled(btnSave, !browse);
}

// --- Window events.

void TMainForm::setVisible(bool visible)
{
    // The window takes its place at the centre before it is mapped: moved
    // afterwards, a window manager that places windows itself has already put
    // it elsewhere, and Qt's idea of where it stands (which places the pop-up
    // menu and starts a drag) no longer matches the screen.
    if (visible && !shown_ && !isVisible())
        if (const QScreen* screen = this->screen())
            move(screen->availableGeometry().center() - rect().center());
    QWidget::setVisible(visible);
}

void TMainForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (shown_)
        return;
    shown_ = true;
    RxTrayIcon1->show();
    // Start-up runs once the window is on the screen, so that an error box
    // it raises has a window to stand over.
    QTimer::singleShot(0, this, guarded(this, &TMainForm::FormShow));
}

void TMainForm::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TMainForm::closeEvent(QCloseEvent* e)
{
    e->accept();
    FormClose();
}

void TMainForm::FormShow()
{
    btnExit->setFocus();
    // The first focus activates the window, which sets the file's path; the
    // window system may deliver that activation later, so it is not waited
    // for.
    FormActivate();
    LoadAddressList();
    if (ListBox1->count() == 0)
        setCommandEnabled(btnDelete, false);
    else
        ListBox1->setCurrentRow(0);
}

void TMainForm::FormClose() { platform::Application::instance().terminate(); }

// --- Commands.

void TMainForm::btnDisplayAddClick(QObject* sender)
{
    if (sender == btnNewAdd || sender == New1)
        NewAddress();
    else if (sender == btnSave)
        SaveAddress();
    else {
        if (commandsHeld())
            return;
        DisplayAddress();
        setCommandEnabled(btnEdit, true);
        setCommandEnabled(btnSendMail, true);
        ListBox1->setFocus();
    }
}

void TMainForm::btnNewAddClick(QObject* sender)
{
    edtName->setFocus();
    btnDisplayAddClick(sender);
}

void TMainForm::NewAddress()
{
    ListBox1->setVisible(false);
    setCommandEnabled(btnSendMail, false);
    setBrowseCommands(false);
    edtName->setFocus();
    edtName->setText(QStringLiteral("Enter Name"));
    for (QLineEdit* e : {edtEmail, edtTele, edtStreet, edtTown, edtCode, edtBirth})
        e->clear();
}

void TMainForm::btnEditClick()
{
    ListBox1->setVisible(false);
    setCommandEnabled(btnSendMail, false);
    setBrowseCommands(false);
    setCommandEnabled(Edit1, false);
    edtName->setFocus();
}

void TMainForm::btnSaveClick(QObject* sender)
{
    if (commandsHeld())
        return;
    // The user hears of characters the file cannot hold before being asked
    // to save, and stays in entry mode to change them.
    requireStorableEntry();
    const auto answer =
        platform::showMessage(platform::MsgKind::Confirmation, QStringLiteral("Save Current Information?"),
                              {platform::MsgButton::Yes, platform::MsgButton::No}, this);
    if (answer != platform::MsgButton::Yes) {
        btnCancelClick();
        return;
    }
    btnDisplayAddClick(sender);
    setBrowseCommands(true);
    setCommandEnabled(Edit1, true);
    ListBox1->setFocus();
}

void TMainForm::btnCancelClick()
{
    ListBox1->setVisible(true);
    setBrowseCommands(true);
    setCommandEnabled(Edit1, true);
    ListBox1->setFocus();
}

void TMainForm::btnExitClick() { close(); }

void TMainForm::GlyphButton2Click()
{
    if (btnExit->isEnabled())
        btnExit->setFocus();
    platform::Application::instance().minimize();
}

void TMainForm::Container1MouseDown() { platform::startWindowMove(this); }
