#include "runtime/instance.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace rt {

namespace {

// Instances are carved from large blocks, with a free list per size in cache
// lines: the memory of a freed instance goes to the next one of its size. A
// screen that makes and frees a rain drop every frame then keeps its drops
// side by side, in about the order the frame's passes walk them, instead of
// wherever the heap would put them. Blocks are kept for the program's life.
class InstancePool {
public:
    void* take(std::size_t lines) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (lines < free_.size() && free_[lines]) {
            Free* f = free_[lines];
            free_[lines] = f->next;
            return f;
        }
        const std::size_t bytes = lines * kLine;
        if (bytes > kBlockBytes) return nullptr;
        if (blocks_.empty() || used_ + bytes > kBlockBytes) {
            blocks_.emplace_back(new Block);
            used_ = 0;
        }
        void* p = blocks_.back()->bytes + used_;
        used_ += bytes;
        return p;
    }
    void give(void* p, std::size_t lines) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (lines >= free_.size()) free_.resize(lines + 1, nullptr);
        auto* f = static_cast<Free*>(p);
        f->next = free_[lines];
        free_[lines] = f;
    }

    static constexpr std::size_t kLine = 64;

private:
    static constexpr std::size_t kBlockBytes = 64 * 1024;
    struct alignas(kLine) Block {
        unsigned char bytes[kBlockBytes];
    };
    struct Free {
        Free* next;
    };
    std::mutex mutex_;
    std::vector<std::unique_ptr<Block>> blocks_;
    std::size_t used_ = 0;        // bytes taken from the newest block
    std::vector<Free*> free_;     // by size in lines
};

InstancePool& pool() {
    static InstancePool* p = new InstancePool;  // never destroyed: instances may outlive statics
    return *p;
}

std::size_t lines_of(std::size_t size) { return (size + InstancePool::kLine - 1) / InstancePool::kLine; }

}  // namespace

void* Instance::operator new(std::size_t size, std::align_val_t align) {
    if (kPooledInstances && static_cast<std::size_t>(align) <= InstancePool::kLine)
        if (void* p = pool().take(lines_of(size))) return p;
    return ::operator new(size, align);
}

void Instance::operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
    if (kPooledInstances && static_cast<std::size_t>(align) <= InstancePool::kLine && size <= 64 * 1024) {
        pool().give(p, lines_of(size));
        return;
    }
    ::operator delete(p, align);  // the sized form is not declared everywhere (clang without -fsized-deallocation)
}

}  // namespace rt
