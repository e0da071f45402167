// The Quick Preview window: its components, its handlers and the page
// measurement.
#include "calcora/printing/preview_form.h"

#include "calcora/shell/main_form.h"

#include "platform/application.h"
#include "platform/device_context.h"
#include "platform/fonts.h"
#include "platform/widgets/glyph_button.h"

#include <QCheckBox>
#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

platform::TGlyphButton* glyphButton(QWidget* parent, const QString& caption, const char* name, int x, int width)
{
    auto* b = new platform::TGlyphButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, 16, width, 25);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const QString& caption, const char* name, int y)
{
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(424, y, 113, 17);
    return c;
}

} // namespace

TfrmPreview::TfrmPreview(TForm1* form1, QWidget* parent) : QDialog(parent ? parent : form1), Form1(form1)
{
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Quick Preview"));
    setModal(true);
    resize(801, 480);
    setFont(platform::pixelFont(QStringLiteral("MS Sans Serif"), 11));
    buildPanel();
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(Image1, 1);
    layout->addWidget(StatusBar1);
    FormCreate();
}

void TfrmPreview::buildPanel()
{
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(49);
    Label1 = new QLabel(QStringLiteral("Quick Preview"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(16, 14, 153, 24);
    QFont title = platform::pixelFont(QStringLiteral("Arial"), 21, true);
    title.setItalic(true);
    Label1->setFont(title);
    Label1->setStyleSheet(QStringLiteral("color: rgb(16, 132, 208);"));
    btnPageSetup = glyphButton(Panel1, QStringLiteral("Page &Setup"), "btnPageSetup", 192, 97);
    btnPrev = glyphButton(Panel1, QStringLiteral("&Up"), "btnPrev", 312, 41);
    btnNext = glyphButton(Panel1, QStringLiteral("&Down"), "btnNext", 360, 41);
    chkPortrait = checkBox(Panel1, QStringLiteral("Print Portrait"), "chkPortrait", 8);
    chkLandScape = checkBox(Panel1, QStringLiteral("Print Landscape"), "chkLandScape", 24);
    btnPrint = glyphButton(Panel1, QStringLiteral("&Print..."), "btnPrint", 560, 97);
    btnClose = glyphButton(Panel1, QStringLiteral("&Close"), "btnClose", 704, 75);
    using platform::guarded;
    connect(btnPageSetup, &QAbstractButton::clicked, this, guarded([this] { btnPageSetupClick(); }));
    connect(btnPrev, &QAbstractButton::clicked, this, guarded([this] { btnPrevClick(); }));
    connect(btnNext, &QAbstractButton::clicked, this, guarded([this] { btnNextClick(); }));
    // clicked comes only from the user, never from setChecked, so ticks set
    // by the handlers run no handler.
    connect(chkPortrait, &QAbstractButton::clicked, this, guarded([this] { chkPortraitClick(); }));
    connect(chkLandScape, &QAbstractButton::clicked, this, guarded([this] { chkLandScapeClick(); }));
    connect(btnPrint, &QAbstractButton::clicked, this, guarded([this] { btnPrintClick(); }));
    connect(btnClose, &QAbstractButton::clicked, this, guarded([this] { btnCloseClick(); }));
}

TSheetBook& TfrmPreview::book() const { return *Form1->FBook1; }

void TfrmPreview::FormCreate()
{
    FPortraitStartRow = 1;
    FPortraitPageRows = 0;
    FPortraitRestart = true;
    FLandscapeStartRow = 1;
    FLandscapePageRows = 0;
    FLandscapeRestart = true;
    FUpPending = false;
    FDownPending = false;
    chkPortrait->setChecked(true);
    chkLandScape->setChecked(false);
    btnPrev->setEnabled(false);
    btnNext->setEnabled(false);
}

void TfrmPreview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous())
        platform::Application::instance().guard([this] { FormShow(); });
}

void TfrmPreview::FormShow() { DrawPreview(); }

void TfrmPreview::btnCloseClick() { done(QDialog::Accepted); }

void TfrmPreview::btnPageSetupClick()
{
    book().ShowPageSetupDialog();
    FPortraitStartRow = 1;
    FLandscapeStartRow = 1;
    FPortraitPageRows = 0;
    FLandscapePageRows = 0;
    FPortraitRestart = true;
    FLandscapeRestart = true;
    DrawPreview();
}

void TfrmPreview::btnPrevClick()
{
    FUpPending = true;
    btnNext->setEnabled(true);
    DrawPreview();
}

void TfrmPreview::btnNextClick()
{
    FDownPending = true;
    btnPrev->setEnabled(true);
    DrawPreview();
}

void TfrmPreview::chkPortraitClick()
{
    chkLandScape->setChecked(!chkPortrait->isChecked());
    btnPrev->setEnabled(false);
    btnNext->setEnabled(false);
    DrawPreview();
}

void TfrmPreview::chkLandScapeClick()
{
    chkPortrait->setChecked(!chkLandScape->isChecked());
    btnPrev->setEnabled(false);
    btnNext->setEnabled(false);
    DrawPreview();
}

void TfrmPreview::btnPrintClick()
{
    Form1->Print1Click(nullptr);
    activateWindow();
    setFocus();
}
