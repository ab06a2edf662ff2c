import Zendrift.Common

LoadingSkeleton {
    rows: 12
}
