#pragma once

#include "platform/widgets/ruler.h"

#include <QColor>
#include <QString>

class TForm1;

// What a 2D project window takes from the rest of the studio: the preference colours it
// reads at every repaint, the main window's status text and the theme's ruler colours.
class Form2dHost {
public:
    virtual ~Form2dHost() = default;
    // Fill of a new canvas and of the area a growing canvas adds (opaque).
    virtual QColor CanvasColor() const = 0;
    // The two checkerboard colours around the canvas ("vb_a", "vb_b").
    virtual QColor ViewportColorA() const = 0;
    virtual QColor ViewportColorB() const = 0;
    virtual QColor GridColor() const = 0;
    virtual RulerColors ThemeRulerColors() const = 0;
    virtual void ShowStatusText(const QString& text) = 0;
};

// The host for windows living in the main window: its preferences (their defaults when it
// has none yet), its theme and its status bar. Null gives the defaults and no status text.
class MainWindowForm2dHost : public Form2dHost {
public:
    explicit MainWindowForm2dHost(TForm1* mainWindow) : main_(mainWindow) {}
    QColor CanvasColor() const override;
    QColor ViewportColorA() const override;
    QColor ViewportColorB() const override;
    QColor GridColor() const override;
    RulerColors ThemeRulerColors() const override;
    void ShowStatusText(const QString& text) override;

private:
    TForm1* main_;
};
