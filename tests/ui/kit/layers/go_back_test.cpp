#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include "ui/kit/layers/go_back.h"

namespace veyra {
namespace {

// A page holder that counts the ways back it was asked for and answers as told.
class CountingBackStack : public QWidget, public BackStack {
public:
    explicit CountingBackStack(bool answer, QWidget* parent = nullptr) : QWidget(parent), answer_(answer) {}
    bool goBackFromTop() override {
        ++asked;
        return answer_;
    }
    int asked = 0;

private:
    bool answer_;
};

TEST(GoBackTest, TheNearestBackStackAmongTheAncestorsGoesBackAndAnswers) {
    CountingBackStack outer(true);
    auto* inner = new CountingBackStack(false, &outer);
    auto* page = new QWidget(inner);
    auto* back = new QPushButton(page);
    back->setObjectName(kBackButtonName);

    EXPECT_FALSE(goBack(back));  // the inner stack's answer
    EXPECT_EQ(inner->asked, 1);
    EXPECT_EQ(outer.asked, 0);

    auto* beside = new QWidget(&outer);
    EXPECT_TRUE(goBack(beside));
    EXPECT_EQ(outer.asked, 1);
    EXPECT_TRUE(goBack(&outer));  // a stack is its own nearest
    EXPECT_EQ(outer.asked, 2);
    EXPECT_EQ(inner->asked, 1);
}

}  // namespace
}  // namespace veyra
