#pragma once
// Implemented by a class whose stored form differs from its live form: the engine calls
// OnBeforeSerialize before it writes the object (JsonUtility::ToJson) and OnAfterDeserialize after it
// has read the object's fields (JsonUtility::FromJson…, assets that read themselves through it).
namespace engine {

class ISerializationCallbackReceiver {
public:
    virtual ~ISerializationCallbackReceiver() = default;
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};

} // namespace engine
