#pragma once
// An Easy 2D window whose view is 665 x 468 pixels, with scripted dialogs and mouse helpers
// that drag over cells as a user does.

#include "easy2d/cell_view.h"
#include "easy2d/easy2d_window.h"
#include "platform/system/scripted_dialog_service.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Sends one mouse event to a widget at a point.
inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint point, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(point), QPointF(widget->mapToGlobal(point)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Presses the left button at the first point, moves through the others and lets go at the
// last one.
inline void Drag(QWidget* widget, const QList<QPoint>& points)
{
    SendMouse(widget, QEvent::MouseButtonPress, points.first(), Qt::LeftButton, Qt::LeftButton);
    for (const QPoint& point : points.mid(1))
        SendMouse(widget, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
    SendMouse(widget, QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, Qt::NoButton);
}

// Runs the entry of a menu by its object name.
inline void Trigger(QMenu* menu, const char* name)
{
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String(name)) {
            action->trigger();
            return;
        }
    }
    ADD_FAILURE() << "no menu entry " << name;
}

class Easy2dFixture : public ::testing::Test {
protected:
    Easy2dFixture()
    {
        // A view of 665 x 468 pixels inside its 40-pixel margin.
        window.ViewBack()->setFixedSize(665 + 80, 468 + 80);
        window.resize(1200, 800);
        window.show();
        QApplication::processEvents();
    }

    // The view point in the middle of a cell of the current format.
    QPoint Cell(int column, int row) const
    {
        const QSize size = window.CurrentCellSize();
        return {column * size.width() + size.width() / 2, row * size.height() + size.height() / 2};
    }
    QRgb Pixel(int column, int row) const { return window.CurrentPicture().pixel(column, row); }
    void Draw(EasyTool tool, const QList<QPoint>& cells)
    {
        window.SelectTool(tool);
        QList<QPoint> points;
        for (const QPoint& cell : cells)
            points << Cell(cell.x(), cell.y());
        Drag(window.View(), points);
    }
    QString path(const QString& name) const { return files.filePath(name); }

    ScriptedDialogService dialogs;
    DialogServiceGuard guard{dialogs};
    QTemporaryDir files;
    TfrmEasy2d window;
};
