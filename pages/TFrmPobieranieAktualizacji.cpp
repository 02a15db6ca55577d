/*
 * Builds a small window of fixed size around a single progress bar.
 */
#include "pages/TFrmPobieranieAktualizacji.h"

#include "pages/FormParts.h"
#include "platform/vcl/TProgressBar.h"

// The constructor does not set this pointer; it is null until the code that creates the window
// assigns it.
TFrmPobieranieAktualizacji* FrmPobieranieAktualizacji = nullptr;

namespace {

constexpr int TitleTag = 33;

} // namespace

TFrmPobieranieAktualizacji::TFrmPobieranieAktualizacji(TComponent* AOwner) : TForm(AOwner)
{
    SetName(QStringLiteral("FrmPobieranieAktualizacji"));
    SetTag(TitleTag);
    SetCaption(QStringLiteral("Загрузка актуализации ..."));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetPosition(poOwnerFormCenter);
    setFixedSize(400, 56);
    // Margins are even: 12 + 376 + 12 = 400 across and 16 + 24 + 16 = 56 down.
    ProgressBar = FormParts::Place<TProgressBar>(this, this, "ProgressBar", 0, QString(), 12, 16, 376, 24);
}
