// The Document History window: its layout, the owner-drawn entries, loading
// and saving the list, and the Open, Remove, Clear and Close commands.
#include "calcora/documents/history_form.h"

#include "calcora/documents/history_file.h"
#include "calcora/shell/main_form.h"
#include "calcora/shell/menu_table.h"
#include "calcora/shell/status_bar.h"

#include "platform/ansi.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/widgets/container.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>

using platform::MsgButton;
using platform::MsgKind;

namespace {

const QColor kBlue(13, 128, 254);
const QString kSansSerif = QStringLiteral("MS Sans Serif");

// One entry: the history picture at the left, the path beside it.
class HistoryItemDelegate : public QStyledItemDelegate
{
public:
    explicit HistoryItemDelegate(QObject* parent)
        : QStyledItemDelegate(parent), icon_(pictureIcon({nullptr, "history"}))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {option.rect.width(), 17};
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        const QRect r = option.rect;
        p->fillRect(r, selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base));
        icon_.paint(p, QRect(r.left() + 2, r.top(), 16, 16));
        p->setPen(selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
        p->setFont(option.font);
        const QRect textRect(r.left() + 22, r.top() + 2, r.width() - 22, r.height() - 2);
        p->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = r;
            focus.state = option.state;
            focus.backgroundColor = selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base);
            option.widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, option.widget);
        }
    }

private:
    QIcon icon_;
};

} // namespace

TForm3::TForm3(TForm1& form1, const QString& listPath, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), Form1(form1), listPath_(listPath)
{
    buildWindow();
    buildButtons();
    platform::Application::instance().guard([this] { FormCreate(); });
}

TForm3::~TForm3()
{
    // The default error box shows the failure's text alone, and "Access
    // denied." says nothing of which file: the list file is named.
    platform::Application::instance().guard([this] {
        try {
            FormDestroy();
        } catch (const platform::IoFailure& e) {
            throw platform::IoFailure(e.kind(), QStringLiteral("The document history cannot be saved to %1: %2")
                                                    .arg(QDir::toNativeSeparators(listPath_), e.text()));
        }
    });
}

void TForm3::buildWindow()
{
    setWindowTitle(QStringLiteral("Document History"));
    setModal(true);
    setFixedSize(462, 291);
    setFont(platform::pixelFont(kSansSerif, 10));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBlue);
    setPalette(pal);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    Container1 = new platform::TContainer(this);
    Container1->setGeometry(0, 0, 462, 291);
    Container1->setBackground(kBlue);
    Container1->setBorder(Qt::black, 1);

    Label1 = new QLabel(QStringLiteral("Document History"), Container1);
    Label1->setGeometry(13, 7, 212, 30);
    Label1->setFont(platform::pixelFont(QStringLiteral("Arial"), 25, true));
    Label1->setStyleSheet(QStringLiteral("color: white;"));

    ListBox1 = new QListWidget(Container1);
    ListBox1->setGeometry(13, 39, 436, 209);
    ListBox1->setFrameShape(QFrame::NoFrame);
    ListBox1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setFont(platform::pixelFont(kSansSerif, 10));
    ListBox1->setItemDelegate(new HistoryItemDelegate(ListBox1));
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, platform::guarded(this, &TForm3::OpenClick));
}

void TForm3::buildButtons()
{
    struct ButtonRow
    {
        QPushButton** button;
        const char* name;
        const char* caption;
        int left, width;
        Picture picture;
        void (TForm3::*handler)();
    };
    const ButtonRow rows[] = {
        {&Button1, "Button1", "Clear &List", 13, 85, {"edit-clear", "clear"}, &TForm3::Button1Click},
        {&Delete, "Delete", "&Remove From List", 112, 130, {"list-remove", "remove"}, &TForm3::DeleteClick},
        {&Open, "Open", "&Open", 319, 59, {"document-open", "open"}, &TForm3::OpenClick},
        {&btntoe, "btntoe", "&Close", 390, 59, {"window-close", "close"}, &TForm3::btntoeClick},
    };
    for (const ButtonRow& row : rows) {
        auto* b = new QPushButton(pictureIcon(row.picture), QString::fromLatin1(row.caption), Container1);
        b->setObjectName(QLatin1String(row.name));
        b->setGeometry(row.left, 260, row.width, 22);
        b->setIconSize(QSize(16, 16));
        b->setFont(platform::pixelFont(kSansSerif, 11, true));
        b->setAutoDefault(false);
        b->setDefault(false);
        connect(b, &QPushButton::clicked, this, platform::guarded(this, row.handler));
        *row.button = b;
    }
    setTabOrder(ListBox1, Delete);
    setTabOrder(Delete, Open);
    setTabOrder(Open, btntoe);
    setTabOrder(btntoe, Button1);
}

void TForm3::keyPressEvent(QKeyEvent* e)
{
    // No button answers Enter or Escape in this window.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TForm3::FormCreate()
{
    QStringList list;
    try {
        list = history::read(listPath_);
    } catch (const std::exception&) {
        platform::showMessage(MsgKind::Notice, QStringLiteral("File not Found!"), {MsgButton::OK});
        keepUnreadableList();
    }
    ListBox1->clear();
    ListBox1->addItems(list);
}

// A list file that is there but could not be read must not be replaced by
// this run's list at the end: it goes aside, or, where it cannot be moved,
// this run's list is not written.
void TForm3::keepUnreadableList()
{
    QString text;
    try {
        const QString kept = history::setAside(listPath_);
        if (kept.isEmpty())
            return;
        text = QStringLiteral("The document history could not be read. It is kept as \"%1\", and a new one is started.")
                   .arg(kept);
    } catch (const std::exception&) {
        keepListFile_ = true;
        text = QStringLiteral("The document history \"%1\" could not be read and is left as it is; "
                              "the history of this session will not be saved.")
                   .arg(listPath_);
    }
    platform::showMessage(MsgKind::Notice, text, {MsgButton::OK});
}

void TForm3::FormDestroy()
{
    if (!keepListFile_)
        history::write(listPath_, entries());
}

void TForm3::insertAtTop(const QString& path)
{
    // The list holds what its file can hold: text in the ANSI code page.
    ListBox1->insertItem(0, platform::fromAnsi(platform::toAnsi(path)));
}

QStringList TForm3::entries() const
{
    QStringList out;
    for (int i = 0; i < ListBox1->count(); ++i)
        out << ListBox1->item(i)->text();
    return out;
}

void TForm3::OpenClick()
{
    if (!Form1.AskSaveChanges())
        return;
    int selected = -1;
    for (int i = 0; i < ListBox1->count() && selected < 0; ++i)
        if (ListBox1->item(i)->isSelected())
            selected = i;
    if (selected < 0)
        return;
    // Only the entry opened moves to the top; other selected entries keep
    // their places in the history.
    const QString path = ListBox1->item(selected)->text();
    delete ListBox1->takeItem(selected);
    insertAtTop(path);

    TSheetBook& book = *Form1.FBook1;
    std::int16_t type = Form1.FFileType;
    bool read = true;
    try {
        book.ReadWorkbook(path, type);
    } catch (const std::exception&) {
        read = false;
    }
    if (read) {
        Form1.FFileName = path;
        Form1.FFileType = type;
        Form1.setDocumentCaption(path);
        book.TableName = fileNamePart(path);
    } else {
        platform::showMessage(MsgKind::Notice, QStringLiteral("Document not Found."), {MsgButton::OK}, this);
    }
    book.ShowEditBar = true;
    Form1.StatusBar1->setPanelText(1, QString());
    book.Modified = false;
    accept();
}

void TForm3::DeleteClick()
{
    if (platform::showMessage(MsgKind::Confirmation, QStringLiteral("Delete Selected Document(s)?"),
                              {MsgButton::Yes, MsgButton::No}, this)
        != MsgButton::Yes)
        return;
    for (int i = ListBox1->count() - 1; i >= 0; --i)
        if (ListBox1->item(i)->isSelected())
            delete ListBox1->takeItem(i);
    ListBox1->setFocus();
}

void TForm3::Button1Click()
{
    if (platform::showMessage(MsgKind::Confirmation, QStringLiteral("Clear All of List?"),
                              {MsgButton::Yes, MsgButton::No}, this)
        == MsgButton::Yes)
        ListBox1->clear();
}

void TForm3::btntoeClick() { close(); }
