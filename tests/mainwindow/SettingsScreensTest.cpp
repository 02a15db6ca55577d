// Renders the settings pages and the settings-group windows for people to
// look at: build/screens/settings-*.png.
#include "controls/TKontrolkaNastaw.h"
#include "controls/TMyGridPanel.h"
#include "mainwindow/TSettingEditors.h"
#include "pages/TFrmAdaptacja.h"
#include "pages/TFrmDotryskiBenzynowe.h"
#include "pages/TFrmDzwiekPrzelaczenia.h"
#include "pages/TFrmFiltrObrotow.h"
#include "pages/TFrmOpcjePrzyspieszenia.h"
#include "pages/TFrmOpoznieniePrzelaczenia.h"
#include "pages/TFrmPodrzewanieWtryskiwaczy.h"
#include "pages/TFrmSzybkiStart.h"
#include "pages/TFrmTypSilnika.h"
#include "pages/TFrmTypWtrysku.h"
#include "platform/vcl/GraphicsColor.h"
#include "platform/vcl/TPageControl.h"
#include "platform/vcl/TTabSheet.h"
#include "tests/mainwindow/GuiFixture.h"

#include <QDir>
#include <QImage>
#include <QTest>

using Vcl::Morvctrls::TKontrolkaNastaw;

namespace {

class SettingsScreens : public GuiFixture {
protected:
    QImage Shot(QWidget& Window, const QString& Name)
    {
        QCoreApplication::processEvents();
        QImage image = Window.grab().toImage();
        const QString folder = QStringLiteral(PELM_SOURCE_DIR "/build/screens");
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(folder + QStringLiteral("/settings-%1.png").arg(Name)));
        return image;
    }
    // Every shown editor lies inside its window and beside, not over, the others.
    void ExpectNoOverlap(QWidget& Window)
    {
        std::vector<QRect> placed;
        for (TKontrolkaNastaw* editor : Gui->SettingEditors().Editors()) {
            if (editor->window() != &Window || !editor->isVisible())
                continue;
            const QRect r(editor->mapTo(&Window, QPoint(0, 0)), editor->size());
            EXPECT_TRUE(Window.rect().contains(r)) << editor->FSettingIndex;
            EXPECT_GT(r.height(), 16) << editor->FSettingIndex;
            for (const QRect& other : placed)
                EXPECT_FALSE(other.intersects(r)) << editor->FSettingIndex;
            placed.push_back(r);
        }
    }
};

TEST_F(SettingsScreens, TheSettingsPagesAndEachGroupWindow)
{
    Model().Settings[177] = 1; // quick start on with a cold threshold: the tint shows
    Model().Settings[178] = 150;
    Model().UpdateSettingsAvailability();
    Gui->resize(1024, 700);
    Gui->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Gui.get()));
    Gui->PageControlMain->SetActivePage(Gui->tbsTrybZaawansowany);
    for (int tab = 0; tab < Gui->pgctrlUstawienia->PageCount(); ++tab) {
        Gui->pgctrlUstawienia->SetActivePage(Gui->pgctrlUstawienia->Pages(tab));
        const QImage page = Shot(*Gui, QStringLiteral("page-%1").arg(tab + 1));
        ExpectNoOverlap(*Gui);
        if (tab == 1) {
            TKontrolkaNastaw* quick = Gui->SettingEditors().Find(177, Gui->grdpnlPrzelaczenieGaz);
            const QPoint inside = quick->mapTo(Gui.get(), QPoint(2, quick->height() / 2));
            EXPECT_EQ(QColor(page.pixel(inside)), GraphicsColor::ToQColor(TKontrolkaNastaw::WarningColor));
        }
    }
    const std::pair<TForm*, const char*> windows[] = {
        { Gui->FrmTypSilnika, "engine-type" },
        { Gui->FrmTypWtrysku, "injection-type" },
        { Gui->FrmFiltrObrotow, "rpm-signal" },
        { Gui->FrmAdaptacja, "adaptation" },
        { Gui->FrmDzwiekPrzelaczenia, "switch-sound" },
        { Gui->FrmOpoznieniePrzelaczenia, "switch-delay" },
        { Gui->FrmSzybkiStart, "quick-start" },
        { Gui->FrmPodrzewanieWtryskiwaczy, "heating" },
        { Gui->FrmOpcjePrzyspieszenia, "acceleration" },
        { Gui->FrmDotryskiBenzynowe, "petrol-extra" },
    };
    Model().Settings[0] = 2; // the engine window with its Valvetronic group
    Model().UpdateSettingsAvailability();
    for (const auto& [form, name] : windows) {
        Gui->ShowChildWindow(form, true, poOwnerFormCenter, true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        Shot(*form, QString::fromLatin1(name));
        ExpectNoOverlap(*form);
        form->Close();
    }
}

} // namespace
