#pragma once
// The studio fixture with the 2D windows' shared layer dialogs, and helpers to reach a 2D
// window's layer commands as a user does.

#include "editor2d/command_pages.h"
#include "editor2d/layer_list_panel.h"
#include "editor2d/navigation_panels.h"
#include "editor2d/tool_controller.h"
#include "layers2d/layer.h"
#include "layers2d/project_2d.h"
#include "tests/editor2d/studio_fixture.h"

#include <QAbstractButton>
#include <QListWidget>

class LayerFixture : public StudioFixture {
protected:
    LayerFixture() { PlugLayerDialogs(window); }

    template <typename T = QAbstractButton> static T* find(QWidget* in, const char* name)
    {
        T* found = in->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void click(TForm2d* form, const char* name) { find(form, name)->click(); }
    static QStringList rows(TForm2d* form)
    {
        QStringList names;
        const QListWidget* list = form->LayerList().list;
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        return names;
    }
    static QStringList names(TForm2d* form)
    {
        QStringList all;
        for (TLayerX* layer : form->Project().Layers())
            all << layer->layername;
        return all;
    }
    // A rectangle layer made with the tool, renamed as given.
    static TLayerX* rect(TForm2d* form, const QString& name)
    {
        form->Tools().RectClick();
        TLayerX* layer = form->SelectedLayer();
        layer->layername = name;
        form->RefreshLayerList();
        return layer;
    }
};
