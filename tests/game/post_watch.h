// Records, in order, the posts of the notification names it is told to watch, into a list the
// fixture owns; stops watching when it goes.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/notification.h"

class PostWatch {
  public:
    explicit PostWatch(std::vector<std::string>* into) : into_(into), node_(pf::Node::create()) {
        node_->retain();
    }
    ~PostWatch() {
        pf::NotificationCenter::get().removeAllObservers(node_);
        node_->release();
    }
    PostWatch(const PostWatch&) = delete;
    PostWatch& operator=(const PostWatch&) = delete;

    void watch(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            pf::NotificationCenter::get().addObserver(
                node_, name, [this, name](pf::Ref*) { into_->emplace_back(name); });
        }
    }

  private:
    std::vector<std::string>* into_;
    pf::Node* node_;
};
