/*
 * Builds a small stay-on-top window with one progress bar in a group box. It holds no logic after
 * construction; the bar is a public member, to be moved from outside.
 */
#include "pages/TFrmWgrywanieUstawienPostep.h"

#include "pages/FormParts.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/TProgressBar.h"

using FormParts::Place;

namespace {

constexpr int TitleTag = 20;

} // namespace

TFrmWgrywanieUstawienPostep::TFrmWgrywanieUstawienPostep(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmWgrywanieUstawienPostep"));
    SetTag(TitleTag);
    SetCaption(QStringLiteral("Загрузка настроек - процесс"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    SetFormStyle(fsStayOnTop);
    SetPosition(poOwnerFormCenter);
    resize(429, 75);
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-11);
    GroupBox1 = Place<TGroupBox>(this, this, "GroupBox1", 169, QStringLiteral("Процесс загрузки"), 8, 6, 413, 62);
    // Placed relative to the group box: 12 + 389 = 401 of its 413 pixels, so 12 stay free on
    // either side.
    pbarWgrywanie = Place<TProgressBar>(this, GroupBox1, "pbarWgrywanie", 0, QString(), 12, 24, 389, 22);
}
