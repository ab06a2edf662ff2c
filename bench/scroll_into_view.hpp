#pragma once

class QQuickItem;

namespace zendrift::testing_support {

// Scrolls the flickable that holds `item` so that the item stands a third of
// the way down it, as a person scrolls to what they are about to click.
void scroll_into_view(QQuickItem* item);

}  // namespace zendrift::testing_support
