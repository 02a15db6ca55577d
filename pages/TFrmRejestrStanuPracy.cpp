#include "pages/TFrmRejestrStanuPracy.h"

#include "pages/FormParts.h"
#include "pages/TGridColumns.h"
#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TGroupBox.h"

#include <QAbstractItemModel>
#include <QTableWidget>

using FormParts::Make;

namespace {

// The window's title among the window titles.
constexpr int TitleTag = 24;

} // namespace

TFrmRejestrStanuPracy::TFrmRejestrStanuPracy(TComponent* AOwner)
    : TEscapeForm(AOwner)
    , GroupBox1(Make<TGroupBox>(this, this, "GroupBox1", 73, QStringLiteral("Регистр состояния работы")))
    , advsgridRejestrStanuPracy(Make<TAdvStringGrid>(this, GroupBox1, "advsgridRejestrStanuPracy"))
{
    SetName(QStringLiteral("FrmRejestrStanuPracy"));
    SetTag(TitleTag);
    SetCaption(QStringLiteral("Регистр состояния работы"));
    resize(518, 474);
    GroupBox1->SetAlign(alClient);
    advsgridRejestrStanuPracy->SetAlign(alClient);
    advsgridRejestrStanuPracy->SetColCount(3);
    advsgridRejestrStanuPracy->SetRowCount(2);
    // The main window copies its log here, headings too, renamed by a
    // language pick while the window may be open: the columns then make
    // room for them.
    QObject::connect(advsgridRejestrStanuPracy->Table()->model(), &QAbstractItemModel::headerDataChanged, this,
        [this] { TGridColumns::FitOperatingLog(*advsgridRejestrStanuPracy); });
}

void TFrmRejestrStanuPracy::Resize()
{
    TEscapeForm::Resize();
    TGridColumns::FitOperatingLog(*advsgridRejestrStanuPracy);
}
