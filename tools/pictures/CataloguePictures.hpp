// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QStringList>

// The picture names the catalogue sources use: products (folder "sha") and accessories
// (folder "acc"), sorted, each once.
struct CataloguePictureNames {
    QStringList products;
    QStringList accessories;
};
CataloguePictureNames cataloguePictureNames(const QString& catalogueFolder);

// The side view of a product or an accessory named by the catalogue.
QImage productPicture(const QString& name);
QImage accessoryPicture(const QString& name);
