#pragma once

#include "VectorImageView.h"

#include <QImage>
#include <QObject>

#include <memory>

// A Qt Test fixture for the view alone: an 800 x 600 view over a white
// 1024 x 768 bitmap, shown, made afresh for every test function. Test
// classes derive from it.
class ViewFixture : public QObject {
    Q_OBJECT

protected:
    QImage Grab() const { return m_view->viewport()->grab().toImage(); }

    std::unique_ptr<VectorImageView> m_view;

private slots:
    void init();
    void cleanup();
};
