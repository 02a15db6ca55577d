// A run of buttons in a bar keeps each button whole: where the bar is too
// narrow for the run they go on in lines below and the bar grows to hold
// them; wide again, the run returns to its designed line and height.
#include "mainwindow/TTextRun.h"
#include "mainwindow/TTextFit.h"
#include "platform/vcl/TButton.h"
#include "platform/vcl/TCustomPanel.h"
#include "platform/vcl/TForm.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int Gap = 8;
constexpr int BarHeight = 41;

struct Bar {
    TForm form{ nullptr };
    TPanel* bar = new TPanel(&form);
    std::vector<TButton*> buttons;

    Bar()
    {
        bar->SetParent(&form);
        bar->SetBounds(0, 0, 600, BarHeight);
        int left = 8;
        for (const char* caption : { "Прочитать список", "Загрузить программу", "Выбрать файл" }) {
            auto* button = new TButton(&form);
            button->SetParent(bar);
            button->SetCaption(QString::fromUtf8(caption));
            button->SetBounds(left, 8, 75, 25);
            left += 75 + Gap;
            buttons.push_back(button);
        }
        TTextRun::Keep({ buttons[0], buttons[1], buttons[2] }, Gap);
        form.SetBounds(0, 0, 600, 200);
        form.Show();
    }
    // The window's layout pass runs the fit.
    void FitTo(int Width)
    {
        bar->SetBounds(0, 0, Width, BarHeight);
        TTextFit::FitAll(&form);
    }
    static QRect Bounds(const TButton* Button) { return Button->geometry(); }
};

TEST(TextRun, ARunTooLongForItsBarGoesOnBelowAndComesBackWhenItFits)
{
    Bar run;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&run.form));
    int whole = 0;
    for (const TButton* button : run.buttons)
        whole += button->Button()->sizeHint().width() + Gap;

    struct Case {
        int width;
        bool oneLine;
    };
    for (const Case& c : { Case{ whole + 40, true }, Case{ whole / 2 + 40, false }, Case{ whole + 40, true } }) {
        run.FitTo(c.width);
        SCOPED_TRACE(c.width);
        int bottom = 0;
        for (std::size_t i = 0; i < run.buttons.size(); ++i) {
            const QRect button = Bar::Bounds(run.buttons[i]);
            EXPECT_GE(button.width(), run.buttons[i]->Button()->sizeHint().width()) << "whole";
            EXPECT_LE(button.right(), c.width) << "within the bar";
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(button.intersects(Bar::Bounds(run.buttons[j]))) << i << " over " << j;
            bottom = std::max(bottom, button.bottom() + 1);
        }
        EXPECT_EQ(Bar::Bounds(run.buttons.back()).top() == Bar::Bounds(run.buttons.front()).top(), c.oneLine);
        EXPECT_GE(run.bar->Height(), bottom) << "the bar holds its lines";
        if (c.oneLine) {
            EXPECT_EQ(run.bar->Height(), BarHeight);
        }
    }
}

} // namespace
