#pragma once
// TCodeListBox: the list of codes or of the LZW dictionary, the lesson's main output, so
// every item is readable whole: the items are as wide as the widest of them, as the list's
// item delegate displays it, and a list narrower than that scrolls sideways by the pixel;
// pointing at an item shows the whole item, as displayed, as its tooltip. All rows are one
// designed height.

#include <QListWidget>
#include <QStringList>

class TCodeListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr int kItemHeight = 18;  // at 100 %; the zoom scales it

    explicit TCodeListBox(QWidget* parent = nullptr);

    // Replaces the items by texts. Costs one measuring of each text.
    void setItems(const QStringList& texts);
    // The text of the item in row as the list shows it (its delegate's display text); empty
    // for a row out of range.
    QString displayedText(int row) const;

protected:
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Gives every item the width of the widest one as displayed now.
    void fitItemWidths();
};
