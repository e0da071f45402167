// The main window's status bar: white, with panels of fixed widths side by
// side, or a single full-width panel while a hint text is shown. The panel
// texts survive a spell in the single-panel mode unchanged.
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class TStatusBar : public QWidget
{
    Q_OBJECT
public:
    TStatusBar(const QVector<int>& panelWidths, QWidget* parent = nullptr);

    int panelCount() const { return int(widths_.size()); }
    int panelWidth(int index) const { return widths_.at(index); }
    QString panelText(int index) const { return texts_.at(index); }
    void setPanelText(int index, const QString& text);

    // The single full-width panel.
    bool simplePanel() const { return simple_; }
    const QString& simpleText() const { return simpleText_; }
    void setSimplePanel(bool on);
    void setSimpleText(const QString& text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVector<int> widths_;
    QStringList texts_;
    bool simple_ = false;
    QString simpleText_;
};
