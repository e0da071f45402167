// Building and driving the Help Topics window.
#include "platform/help_viewer.h"

#include <QApplication>
#include <QCollator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {

constexpr int kFileRole = Qt::UserRole;

QPointer<HelpViewer>& current()
{
    static QPointer<HelpViewer> viewer;
    return viewer;
}

QWidget* tabPage(QWidget* top, QWidget* list)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    if (top)
        layout->addWidget(top);
    layout->addWidget(list, 1);
    return page;
}

} // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    resize(900, 600);
    tabs_ = new QTabWidget;
    contents_ = new QTreeWidget;
    contents_->setHeaderHidden(true);
    indexEdit_ = new QLineEdit;
    indexList_ = new QListWidget;
    findEdit_ = new QLineEdit;
    findList_ = new QListWidget;
    auto* findButton = new QPushButton;
    findButton->setObjectName(QStringLiteral("findButton"));
    auto* findRow = new QWidget;
    auto* findLayout = new QHBoxLayout(findRow);
    findLayout->setContentsMargins(0, 0, 0, 0);
    findLayout->addWidget(findEdit_, 1);
    findLayout->addWidget(findButton);
    tabs_->addTab(tabPage(nullptr, contents_), QString());
    tabs_->addTab(tabPage(indexEdit_, indexList_), QString());
    tabs_->addTab(tabPage(findRow, findList_), QString());
    page_ = new QTextBrowser;
    page_->setOpenExternalLinks(false);
    page_->setOpenLinks(true);

    auto* splitter = new QSplitter;
    splitter->addWidget(tabs_);
    splitter->addWidget(page_);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 600});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);

    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) { lastTab_ = Tab(tab); });
    connect(contents_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && !item->data(0, kFileRole).toString().isEmpty())
            showPage(item->data(0, kFileRole).toString());
    });
    connect(indexEdit_, &QLineEdit::textChanged, this, &HelpViewer::filterIndex);
    const auto openListed = [this](QListWidgetItem* item) {
        if (item)
            showPage(item->data(kFileRole).toString());
    };
    connect(indexList_, &QListWidget::itemActivated, this, openListed);
    connect(indexList_, &QListWidget::currentItemChanged, this, openListed);
    connect(indexEdit_, &QLineEdit::returnPressed, this, [this, openListed] {
        for (int i = 0; i < indexList_->count(); ++i)
            if (!indexList_->item(i)->isHidden())
                return openListed(indexList_->item(i));
    });
    connect(findEdit_, &QLineEdit::returnPressed, this, &HelpViewer::runFind);
    connect(findButton, &QPushButton::clicked, this, &HelpViewer::runFind);
    connect(findList_, &QListWidget::itemActivated, this, openListed);
    connect(findList_, &QListWidget::currentItemChanged, this, openListed);
    relabel();
}

HelpViewer* HelpViewer::instance() { return current(); }

HelpViewer& HelpViewer::open(QWidget* owner)
{
    if (!current()) {
        // Kept with the program's main window, so it goes when that goes.
        QWidget* parent = owner ? owner->window() : nullptr;
        current() = new HelpViewer(parent);
        if (!parent)
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, current(), &QObject::deleteLater);
    }
    return *current();
}

bool HelpViewer::showBook(const QString& path, QString* error)
{
    if (book_.isLoaded() && book_.path() == path)
        return true;
    page_->clear();
    if (!book_.load(path, error)) {
        buildContents();
        buildIndex();
        return false;
    }
    relabel();
    buildContents();
    buildIndex();
    findList_->clear();
    if (!book_.pages().empty())
        showPage(book_.pages().front().file);
    return true;
}

void HelpViewer::relabel()
{
    setWindowTitle(book_.label(QStringLiteral("topics"), QStringLiteral("Help Topics"))
                   + (book_.title().isEmpty() ? QString() : QStringLiteral(": ") + book_.title()));
    tabs_->setTabText(Contents, book_.label(QStringLiteral("contents"), QStringLiteral("Contents")));
    tabs_->setTabText(Index, book_.label(QStringLiteral("index"), QStringLiteral("Index")));
    tabs_->setTabText(Find, book_.label(QStringLiteral("find"), QStringLiteral("Find")));
    indexEdit_->setPlaceholderText(book_.label(QStringLiteral("indexhint"), QStringLiteral("Type the first letters")));
    findEdit_->setPlaceholderText(book_.label(QStringLiteral("findhint"), QStringLiteral("Words to find")));
    if (auto* button = findChild<QPushButton*>(QStringLiteral("findButton")))
        button->setText(book_.label(QStringLiteral("search"), QStringLiteral("&Search")));
}

void HelpViewer::buildContents()
{
    contents_->clear();
    QTreeWidgetItem* heading = nullptr;
    for (const HelpPage& page : book_.pages()) {
        if (page.heading.isEmpty()) {
            heading = nullptr;
        } else if (!heading || heading->text(0) != page.heading) {
            heading = new QTreeWidgetItem(contents_, {page.heading});
            heading->setExpanded(true);
        }
        auto* item =
            heading ? new QTreeWidgetItem(heading, {page.title}) : new QTreeWidgetItem(contents_, {page.title});
        item->setData(0, kFileRole, page.file);
    }
}

void HelpViewer::buildIndex()
{
    indexList_->clear();
    QStringList terms = book_.index().keys();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(terms.begin(), terms.end(), collator);
    for (const QString& term : terms) {
        const QStringList files = book_.index().value(term);
        for (const QString& file : files) {
            // A term of several pages names each page after it.
            const QString text = files.size() == 1 ? term : QStringLiteral("%1 (%2)").arg(term, book_.pageTitle(file));
            auto* item = new QListWidgetItem(text, indexList_);
            item->setData(kFileRole, file);
        }
    }
    filterIndex(indexEdit_->text());
}

void HelpViewer::filterIndex(const QString& text)
{
    const QString wanted = text.trimmed();
    for (int i = 0; i < indexList_->count(); ++i) {
        QListWidgetItem* item = indexList_->item(i);
        item->setHidden(!item->text().startsWith(wanted, Qt::CaseInsensitive));
    }
}

void HelpViewer::runFind()
{
    findList_->clear();
    for (const QString& file : book_.find(findEdit_->text())) {
        auto* item = new QListWidgetItem(book_.pageTitle(file), findList_);
        item->setData(kFileRole, file);
    }
}

void HelpViewer::showTab(Tab tab)
{
    tabs_->setCurrentIndex(tab);
    lastTab_ = tab;
    QWidget* focus = tab == Contents ? static_cast<QWidget*>(contents_) : tab == Index ? indexEdit_ : findEdit_;
    focus->setFocus();
}

void HelpViewer::showPage(const QString& file)
{
    if (book_.isLoaded() && !file.isEmpty())
        page_->setSource(book_.pageUrl(file));
}

} // namespace platform
