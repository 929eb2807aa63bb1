-- Every quantity, amount, percent and month count stored at its column's
-- scale on SQLite too, as PostgreSQL's numeric(p, s) keeps it: values written
-- by earlier versions unrounded (an average cost of 40.98416666666666 where
-- PostgreSQL keeps 40.9842) are rounded once, half away from zero. Only the
-- rows that hold such a value are written. Report work tables are filled
-- anew for every report; unit costs (scale 16) hold no more places than a
-- floating-point number carries.
-- @sqlite
UPDATE tbHospitalInfo SET
    POMonthsToDeliver = ROUND(POMonthsToDeliver, 2),
    SSL = ROUND(SSL, 2),
    VAT = ROUND(VAT, 5)
WHERE POMonthsToDeliver <> ROUND(POMonthsToDeliver, 2)
   OR SSL <> ROUND(SSL, 2)
   OR VAT <> ROUND(VAT, 5);
UPDATE tbInvAdjustment SET
    OldBalance = ROUND(OldBalance, 4),
    NewBalance = ROUND(NewBalance, 4),
    AverageCost = ROUND(AverageCost, 4)
WHERE OldBalance <> ROUND(OldBalance, 4)
   OR NewBalance <> ROUND(NewBalance, 4)
   OR AverageCost <> ROUND(AverageCost, 4);
UPDATE tbInvent SET
    Markup_In = ROUND(Markup_In, 5),
    Markup_Out = ROUND(Markup_Out, 5),
    SellingPriceIn = ROUND(SellingPriceIn, 4),
    SellingPriceOut = ROUND(SellingPriceOut, 4),
    AverageCost = ROUND(AverageCost, 4),
    MinStockLevel = ROUND(MinStockLevel, 4),
    AveConsumption = ROUND(AveConsumption, 4),
    Floor = ROUND(Floor, 4),
    Ceiling = ROUND(Ceiling, 4),
    ADSStock = ROUND(ADSStock, 4),
    FixedPrice = ROUND(FixedPrice, 4),
    FixedCharge = ROUND(FixedCharge, 4),
    FixedEmp = ROUND(FixedEmp, 4),
    OnHand = ROUND(OnHand, 4),
    ManualCount = ROUND(ManualCount, 4)
WHERE Markup_In <> ROUND(Markup_In, 5)
   OR Markup_Out <> ROUND(Markup_Out, 5)
   OR SellingPriceIn <> ROUND(SellingPriceIn, 4)
   OR SellingPriceOut <> ROUND(SellingPriceOut, 4)
   OR AverageCost <> ROUND(AverageCost, 4)
   OR MinStockLevel <> ROUND(MinStockLevel, 4)
   OR AveConsumption <> ROUND(AveConsumption, 4)
   OR Floor <> ROUND(Floor, 4)
   OR Ceiling <> ROUND(Ceiling, 4)
   OR ADSStock <> ROUND(ADSStock, 4)
   OR FixedPrice <> ROUND(FixedPrice, 4)
   OR FixedCharge <> ROUND(FixedCharge, 4)
   OR FixedEmp <> ROUND(FixedEmp, 4)
   OR OnHand <> ROUND(OnHand, 4)
   OR ManualCount <> ROUND(ManualCount, 4);
UPDATE tbinvItemTransfer SET
    QtyPacks = ROUND(QtyPacks, 4)
WHERE QtyPacks <> ROUND(QtyPacks, 4);
UPDATE tbInvKitConvert SET
    QtyPacks = ROUND(QtyPacks, 4)
WHERE QtyPacks <> ROUND(QtyPacks, 4);
UPDATE tbInvLocation SET
    MarkUp = ROUND(MarkUp, 5),
    CeilingDays = ROUND(CeilingDays, 2),
    FloorDays = ROUND(FloorDays, 2),
    LTDay = ROUND(LTDay, 2)
WHERE MarkUp <> ROUND(MarkUp, 5)
   OR CeilingDays <> ROUND(CeilingDays, 2)
   OR FloorDays <> ROUND(FloorDays, 2)
   OR LTDay <> ROUND(LTDay, 2);
UPDATE tbInvMaster SET
    MarkupIn = ROUND(MarkupIn, 5),
    MarkupOut = ROUND(MarkupOut, 5),
    DownTime = ROUND(DownTime, 2),
    AverageCost = ROUND(AverageCost, 4),
    FixedPrice = ROUND(FixedPrice, 4),
    FixedCharge = ROUND(FixedCharge, 4),
    FixedEmp = ROUND(FixedEmp, 4),
    MacDiscAmount = ROUND(MacDiscAmount, 4),
    MacDiscPercent = ROUND(MacDiscPercent, 5),
    MacQuantity = ROUND(MacQuantity, 4)
WHERE MarkupIn <> ROUND(MarkupIn, 5)
   OR MarkupOut <> ROUND(MarkupOut, 5)
   OR DownTime <> ROUND(DownTime, 2)
   OR AverageCost <> ROUND(AverageCost, 4)
   OR FixedPrice <> ROUND(FixedPrice, 4)
   OR FixedCharge <> ROUND(FixedCharge, 4)
   OR FixedEmp <> ROUND(FixedEmp, 4)
   OR MacDiscAmount <> ROUND(MacDiscAmount, 4)
   OR MacDiscPercent <> ROUND(MacDiscPercent, 5)
   OR MacQuantity <> ROUND(MacQuantity, 4);
UPDATE tbInvPODetails SET
    Quantity = ROUND(Quantity, 4),
    DownTime = ROUND(DownTime, 2),
    MinStock = ROUND(MinStock, 4),
    AvgCons = ROUND(AvgCons, 4),
    OnHand = ROUND(OnHand, 4),
    Amount = ROUND(Amount, 4),
    Discount = ROUND(Discount, 5),
    AddDiscount = ROUND(AddDiscount, 4),
    NetAmount = ROUND(NetAmount, 4),
    Free = ROUND(Free, 4),
    BackOrder = ROUND(BackOrder, 4)
WHERE Quantity <> ROUND(Quantity, 4)
   OR DownTime <> ROUND(DownTime, 2)
   OR MinStock <> ROUND(MinStock, 4)
   OR AvgCons <> ROUND(AvgCons, 4)
   OR OnHand <> ROUND(OnHand, 4)
   OR Amount <> ROUND(Amount, 4)
   OR Discount <> ROUND(Discount, 5)
   OR AddDiscount <> ROUND(AddDiscount, 4)
   OR NetAmount <> ROUND(NetAmount, 4)
   OR Free <> ROUND(Free, 4)
   OR BackOrder <> ROUND(BackOrder, 4);
UPDATE tbInvPOFree SET
    Quantity = ROUND(Quantity, 4),
    TotalCost = ROUND(TotalCost, 4)
WHERE Quantity <> ROUND(Quantity, 4)
   OR TotalCost <> ROUND(TotalCost, 4);
UPDATE tbInvPOHeader SET
    TotalCost = ROUND(TotalCost, 4),
    Discount = ROUND(Discount, 5),
    FixedDiscount = ROUND(FixedDiscount, 4)
WHERE TotalCost <> ROUND(TotalCost, 4)
   OR Discount <> ROUND(Discount, 5)
   OR FixedDiscount <> ROUND(FixedDiscount, 4);
UPDATE tbInvRIVDetails SET
    Qty = ROUND(Qty, 4),
    BOH = ROUND(BOH, 4),
    AMC = ROUND(AMC, 4),
    DQty = ROUND(DQty, 4),
    DT = ROUND(DT, 2),
    SSL = ROUND(SSL, 2),
    StockUsed = ROUND(StockUsed, 4),
    Interval = ROUND(Interval, 4),
    Consumption = ROUND(Consumption, 4),
    ReOrder = ROUND(ReOrder, 4)
WHERE Qty <> ROUND(Qty, 4)
   OR BOH <> ROUND(BOH, 4)
   OR AMC <> ROUND(AMC, 4)
   OR DQty <> ROUND(DQty, 4)
   OR DT <> ROUND(DT, 2)
   OR SSL <> ROUND(SSL, 2)
   OR StockUsed <> ROUND(StockUsed, 4)
   OR Interval <> ROUND(Interval, 4)
   OR Consumption <> ROUND(Consumption, 4)
   OR ReOrder <> ROUND(ReOrder, 4);
UPDATE tbInvRRDetails SET
    Quantity = ROUND(Quantity, 4),
    Discount = ROUND(Discount, 5),
    Deal1 = ROUND(Deal1, 4),
    Deal2 = ROUND(Deal2, 4),
    QtyOrdered = ROUND(QtyOrdered, 4),
    BackOrder = ROUND(BackOrder, 4),
    VAT = ROUND(VAT, 5),
    AddDiscount = ROUND(AddDiscount, 4)
WHERE Quantity <> ROUND(Quantity, 4)
   OR Discount <> ROUND(Discount, 5)
   OR Deal1 <> ROUND(Deal1, 4)
   OR Deal2 <> ROUND(Deal2, 4)
   OR QtyOrdered <> ROUND(QtyOrdered, 4)
   OR BackOrder <> ROUND(BackOrder, 4)
   OR VAT <> ROUND(VAT, 5)
   OR AddDiscount <> ROUND(AddDiscount, 4);
UPDATE tbInvStockCard SET
    Quantity = ROUND(Quantity, 4),
    Balance = ROUND(Balance, 4)
WHERE Quantity <> ROUND(Quantity, 4)
   OR Balance <> ROUND(Balance, 4);
UPDATE tbInvSupplier SET
    SSL = ROUND(SSL, 2),
    POMonthsToDeliver = ROUND(POMonthsToDeliver, 2),
    DTDay = ROUND(DTDay, 2)
WHERE SSL <> ROUND(SSL, 2)
   OR POMonthsToDeliver <> ROUND(POMonthsToDeliver, 2)
   OR DTDay <> ROUND(DTDay, 2);
UPDATE tbinvWDItemTransfer SET
    Quantity = ROUND(Quantity, 4)
WHERE Quantity <> ROUND(Quantity, 4);
UPDATE tbInvWithdrawDetails SET
    Quantity = ROUND(Quantity, 4)
WHERE Quantity <> ROUND(Quantity, 4);
UPDATE tbInvCardDiscountedItem SET
    FDiscount = ROUND(FDiscount, 5),
    SDiscount = ROUND(SDiscount, 5),
    Quantity = ROUND(Quantity, 4)
WHERE FDiscount <> ROUND(FDiscount, 5)
   OR SDiscount <> ROUND(SDiscount, 5)
   OR Quantity <> ROUND(Quantity, 4);
UPDATE tbInvChangePrice SET
    AverageCost = ROUND(AverageCost, 4),
    MarkupIn = ROUND(MarkupIn, 5),
    MarkupOut = ROUND(MarkupOut, 5),
    OldPriceIn = ROUND(OldPriceIn, 4),
    NewPriceIn = ROUND(NewPriceIn, 4),
    OldPriceOut = ROUND(OldPriceOut, 4),
    NewPriceOut = ROUND(NewPriceOut, 4)
WHERE AverageCost <> ROUND(AverageCost, 4)
   OR MarkupIn <> ROUND(MarkupIn, 5)
   OR MarkupOut <> ROUND(MarkupOut, 5)
   OR OldPriceIn <> ROUND(OldPriceIn, 4)
   OR NewPriceIn <> ROUND(NewPriceIn, 4)
   OR OldPriceOut <> ROUND(OldPriceOut, 4)
   OR NewPriceOut <> ROUND(NewPriceOut, 4);
UPDATE tbInvKitItem SET
    Quantity = ROUND(Quantity, 4)
WHERE Quantity <> ROUND(Quantity, 4);
UPDATE tbInvPriceProposal SET
    OldPrice = ROUND(OldPrice, 4),
    NewPrice = ROUND(NewPrice, 4),
    Markup = ROUND(Markup, 5)
WHERE OldPrice <> ROUND(OldPrice, 4)
   OR NewPrice <> ROUND(NewPrice, 4)
   OR Markup <> ROUND(Markup, 5);
UPDATE tbInvWithDrawRequestDetails SET
    Quantity = ROUND(Quantity, 4)
WHERE Quantity <> ROUND(Quantity, 4);
-- @both
