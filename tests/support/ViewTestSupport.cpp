/*
 * Qt Test calls init before and cleanup after each test function, so each test gets a fresh,
 * exposed view.
 */
#include "ViewTestSupport.h"

#include <QtTest>

void ViewFixture::init()
{
    m_view = std::make_unique<VectorImageView>();
    m_view->resize(800, 600);
    QImage white(1024, 768, QImage::Format_RGB888);
    white.fill(Qt::white);
    m_view->AssignImage(white);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void ViewFixture::cleanup()
{
    m_view.reset();
}
