/*
 * Builds a tool window filled by one read-only memo, whose double click closes it. The memo is
 * made in the initializer list, so the constructor's body can already align it and bind its
 * handler.
 */
#include "pages/TFrmNastawaPomoc.h"

#include "pages/FormParts.h"
#include "platform/vcl/TMemo.h"

TFrmNastawaPomoc::TFrmNastawaPomoc(TComponent* AOwner)
    : TEscapeForm(AOwner)
    , memoHelp(FormParts::Make<TMemo>(this, this, "memoHelp"))
{
    SetName(QStringLiteral("FrmNastawaPomoc"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    SetFormStyle(fsStayOnTop);
    resize(513, 282);
    memoHelp->SetAlign(alClient);
    memoHelp->SetReadOnly(true);
    memoHelp->OnDblClick = TNotifyEvent(this, &TFrmNastawaPomoc::memoHelpDblClick);
}

void TFrmNastawaPomoc::memoHelpDblClick(TObject*)
{
    Close();
}
