def animals():
    return []
