#include "pages/TFrmPGKomunikaty.h"

#include "platform/vcl/TAdvStringGrid.h"
#include "platform/vcl/TGroupBox.h"
#include "platform/vcl/VirtualKeys.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QScreen>
#include <QTableWidget>

#include <algorithm>

namespace {

// The window's title among the window titles.
constexpr int TitleTag = 15;

} // namespace

TFrmPGKomunikaty::TFrmPGKomunikaty(TComponent* AOwner)
    : TForm(AOwner)
    , GroupBox1(new TGroupBox(this))
    , sgridHistoriaKomunikatow(new TAdvStringGrid(this))
{
    SetName(QStringLiteral("FrmPGKomunikaty"));
    SetTag(TitleTag);
    SetCaption(QStringLiteral("История сообщений"));
    SetKeyPreview(true);
    SetPosition(poOwnerFormCenter);
    resize(916, 522);
    Font()->SetName(QStringLiteral("Tahoma"));
    Font()->SetHeight(-11);
    GroupBox1->SetName(QStringLiteral("GroupBox1"));
    GroupBox1->SetTag(153);
    GroupBox1->SetCaption(QStringLiteral("История сообщений"));
    GroupBox1->SetParent(this);
    GroupBox1->SetAlign(alClient);
    sgridHistoriaKomunikatow->SetName(QStringLiteral("sgridHistoriaKomunikatow"));
    sgridHistoriaKomunikatow->SetParent(GroupBox1);
    sgridHistoriaKomunikatow->SetAlign(alClient);
    sgridHistoriaKomunikatow->SetColCount(4);
    sgridHistoriaKomunikatow->SetFixedRows(1);
    sgridHistoriaKomunikatow->SetRowCount(2);
    // The headings come with the first record, often while the window is
    // open: the columns then make room for them.
    QObject::connect(sgridHistoriaKomunikatow->Table()->model(), &QAbstractItemModel::headerDataChanged, this,
        [this] { LayoutColumns(ScreenDpi()); });
}

int TFrmPGKomunikaty::ScreenDpi() const
{
    return screen() ? qRound(screen()->logicalDotsPerInch()) : 96;
}

void TFrmPGKomunikaty::Resize()
{
    TForm::Resize();
    LayoutColumns(ScreenDpi());
}

void TFrmPGKomunikaty::LayoutColumns(int Dpi)
{
    TAdvStringGrid& grid = *sgridHistoriaKomunikatow;
    // No narrower than the heading: the font it is drawn in may be wider
    // than the one these widths were chosen for.
    const auto fixed = [&](int Col, int Pixels) {
        grid.SetColWidths(Col,
            std::max((Pixels * Dpi + 48) / 96, grid.Table()->horizontalHeader()->sectionSizeHint(Col)));
    };
    fixed(0, NumberWidth);
    fixed(1, TimeWidth);
    fixed(3, ScopeTimeWidth);
    grid.SetColWidths(2, std::max(0, grid.Width() - grid.ColWidths(0) - grid.ColWidths(1) - grid.ColWidths(3) - 25));
}

void TFrmPGKomunikaty::DoShow()
{
    TForm::DoShow();
    LayoutColumns(ScreenDpi());
}

void TFrmPGKomunikaty::KeyDown(std::uint16_t& Key, TShiftState Shift)
{
    if (Key == VK_ESCAPE)
        Close();
    TForm::KeyDown(Key, Shift);
}
