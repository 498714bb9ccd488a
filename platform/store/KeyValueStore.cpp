// Batch bookkeeping shared by every store: nesting, and abandoning a group that an exception unwinds.
#include "platform/store/KeyValueStore.h"

#include <exception>

namespace ff {

KeyValueStore::Batch::Batch(KeyValueStore& store) : store_(store), uncaughtAtOpen_(std::uncaught_exceptions()) {
  if (store_.batchDepth_++ == 0) {
    store_.batchAbandoned_ = false;
    store_.BeginBatch();
  }
}

KeyValueStore::Batch::~Batch() {
  if (std::uncaught_exceptions() > uncaughtAtOpen_) store_.batchAbandoned_ = true;
  if (--store_.batchDepth_ == 0) store_.EndBatch(!store_.batchAbandoned_);
}

}  // namespace ff
