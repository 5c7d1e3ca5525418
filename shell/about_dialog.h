#pragma once

#include <QDialog>

// The About box: program name, version and what the program is for.
class TFrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAbout(QWidget* parent = nullptr);
};
