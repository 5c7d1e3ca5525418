#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// "Name": asks for one line of text. The caller sets the label, fills the edit, runs the
// dialog and reads the edit back on OK. Enter in the edit presses OK.
class TfrmDialogName : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDialogName(QWidget* parent = nullptr);

    QLabel* Label1() const { return label_; }
    QLineEdit* Edit1() const { return edit_; }

    void setLabelText(const QString& text);
    QString text() const;
    void setText(const QString& text);

private:
    QLabel* label_;
    QLineEdit* edit_;
};
