// The least-squares fits behind the map chart's profile and regression
// lines, on points of known lines and cubics.
#include "controls/CurveFit.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(CurveFit, ALineThroughItsPointsComesBackExactly)
{
    CurveFit::TLine line;
    // The points lie on y = 2x + 3.
    ASSERT_TRUE(CurveFit::FitLine({ 1, 2, 3, 4 }, { 5, 7, 9, 11 }, line));
    EXPECT_DOUBLE_EQ(line.Slope, 2);
    EXPECT_DOUBLE_EQ(line.Intercept, 3);
    EXPECT_FALSE(CurveFit::FitLine({ 2, 2, 2 }, { 1, 2, 3 }, line)) << "one x value has no slope";
    EXPECT_FALSE(CurveFit::FitLine({}, {}, line));
}

TEST(CurveFit, ACubicComesBackFromItsPoints)
{
    const auto cubic = [](double X) { return 1 - 2 * X + 0.5 * X * X + 0.1 * X * X * X; };
    std::vector<double> x, y;
    for (int i = 0; i < 10; ++i) {
        x.push_back(100 + 20 * i); // screen-sized x values
        y.push_back(cubic(x.back()));
    }
    const std::vector<double> c = CurveFit::FitPolynomial(x, y, 3);
    ASSERT_EQ(c.size(), 4u);
    // 190 lies between two samples, 180 and 200, so the curve is checked off its points too. The
    // tolerance is relative because the values grow fast: at 280 the cubic is 2233841, which
    // allows an error of about 2.2.
    for (double at : { 100.0, 190.0, 280.0 })
        EXPECT_NEAR(CurveFit::Evaluate(c, at), cubic(at), 1e-6 * std::abs(cubic(at)));
}

TEST(CurveFit, FewPointsLowerTheDegreeAndStillPassThroughThem)
{
    // The coefficients expected are the number of different x values, at most four for degree 3.
    // Four points on two x values give a line, and three on one x value give a constant.
    struct TCase {
        std::vector<double> X, Y;
        std::size_t Coefficients;
    } cases[] = {
        { { 150, 300 }, { 400, 100 }, 2 },
        { { 150, 300, 450 }, { 400, 100, 250 }, 3 },
        { { 150, 300, 450, 600 }, { 400, 100, 250, 50 }, 4 },
        { { 150, 150, 300, 300 }, { 400, 380, 100, 120 }, 2 },
        { { 200, 200, 200 }, { 1, 2, 3 }, 1 },
    };
    for (const TCase& c : cases) {
        const std::vector<double> fit = CurveFit::FitPolynomial(c.X, c.Y, 3);
        ASSERT_EQ(fit.size(), c.Coefficients) << c.X.size();
        for (std::size_t i = 0; i < c.X.size(); ++i) {
            ASSERT_TRUE(std::isfinite(CurveFit::Evaluate(fit, c.X[i])));
            // With repeated x values no curve can meet every point, as 150 has both 400 and 380,
            // so those cases need only stay finite.
            if (c.Coefficients == c.X.size()) {
                EXPECT_NEAR(CurveFit::Evaluate(fit, c.X[i]), c.Y[i], 1e-6) << c.X.size() << " point " << i;
            }
        }
    }
    EXPECT_TRUE(CurveFit::FitPolynomial({}, {}, 3).empty());
}

TEST(CurveFit, TheEliminationExchangesRowsAndRefusesASingularSystem)
{
    std::vector<double> solution;
    ASSERT_TRUE(CurveFit::SolveLinearSystem({ 0, 1, 1, 0 }, { 3, 5 }, 2, solution));
    // The first pivot is 0, so the rows must change places: the equations read b = 3 and a = 5.
    EXPECT_DOUBLE_EQ(solution[0], 5);
    EXPECT_DOUBLE_EQ(solution[1], 3);
    // A pivot taken from a row already eliminated would undo the work.
    ASSERT_TRUE(CurveFit::SolveLinearSystem({ 2, 1, 1, 1, 0, 3, 4, 1, 2 }, { 5, 4, 8 }, 3, solution));
    // If the largest entry is taken as pivot, 4 from the third row leads. In the second column
    // that used row still holds 1, more than the 0.5 and -0.25 left in the others, so the search
    // has to skip it.
    EXPECT_NEAR(solution[0], 1, 1e-12);
    EXPECT_NEAR(solution[1], 2, 1e-12);
    EXPECT_NEAR(solution[2], 1, 1e-12);
    // The second row is twice the first. The right side agrees with that, so there are endless
    // solutions, and the system is refused all the same.
    EXPECT_FALSE(CurveFit::SolveLinearSystem({ 1, 2, 2, 4 }, { 1, 2 }, 2, solution));
}

} // namespace
