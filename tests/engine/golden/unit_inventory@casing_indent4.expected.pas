UNIT Inventory;

{$MODE delphi}

INTERFACE

USES
    SysUtils, Classes,
    Generics.Collections;

TYPE
    TItemKind = (ikTool, ikPart, ikService);

    TItem = CLASS
    PRIVATE
        FName: STRING;
        FPrice: Currency;
        FKind: TItemKind;
        PROCEDURE SetPrice(CONST Value: Currency);
    PUBLIC
        CONSTRUCTOR Create(CONST AName: STRING; APrice: Currency);
        FUNCTION Describe: STRING; virtual;
        PROPERTY Name: STRING read FName;
        PROPERTY Price: Currency read FPrice write SetPrice;
        PROPERTY Kind: TItemKind read FKind write FKind default ikPart;
    END;

    TStock<T: CLASS> = CLASS
    PRIVATE
        FItems: TObjectList<T>;
    PUBLIC
        CONSTRUCTOR Create;
        DESTRUCTOR Destroy; override;
        PROCEDURE ForEach(CONST AProc: TProc<T>);
        FUNCTION Count: Integer;
    END;

IMPLEMENTATION

CONST
    CMaxPrice = 10000;

CONSTRUCTOR TItem.Create(CONST AName: STRING; APrice: Currency);
BEGIN
    INHERITED Create;
    FName := AName;
    SetPrice(APrice);
END;

PROCEDURE TItem.SetPrice(CONST Value: Currency);
BEGIN
    IF (Value < 0) OR (Value > CMaxPrice) THEN
      RAISE EArgumentException.CreateFmt('Bad price: %m', [Value]);
    FPrice := Value;
END;

FUNCTION TItem.Describe: STRING;
BEGIN
    CASE FKind OF
        ikTool:
            Result := 'tool';
        ikPart: BEGIN
            Result := 'part';
            IF FPrice > 100 THEN
              Result := Result + ' (expensive)';
        END;
        ELSE
            Result := 'service';
    END;
    Result := Format('%s: %s', [FName, Result]);
END;

CONSTRUCTOR TStock<T>.Create;
BEGIN
    INHERITED Create;
    FItems := TObjectList<T>.Create(True);
END;

DESTRUCTOR TStock<T>.Destroy;
BEGIN
    FItems.Free;
    INHERITED;
END;

PROCEDURE TStock<T>.ForEach(CONST AProc: TProc<T>);
VAR
    Item: T;
BEGIN
    FOR Item IN FItems DO
      TRY
          AProc(Item);
      EXCEPT
          on E: EAbort DO
            Exit;
          on E: Exception DO
            BEGIN
                {$IFDEF DEBUG}
                WriteLn(E.Message);
                {$ELSE}
                RAISE;
                {$ENDIF}
            END;
      END;
END;

FUNCTION TStock<T>.Count: Integer;
BEGIN
    Result := FItems.Count;
END;

FUNCTION Checksum(CONST Data: ARRAY OF Byte): Cardinal;
VAR
    I: Integer;
BEGIN
    Result := 0;
    FOR I := Low(Data) TO High(Data) DO
      Result := (Result SHL 1) XOR Data[I];
END;

PROCEDURE Report(Stock: TStock<TItem>);
VAR
    Total: Currency;
BEGIN
    Total := 0;
    Stock.ForEach(
      PROCEDURE(Item: TItem)
      BEGIN
          Total := Total + Item.Price;
          WriteLn(Item.Describe);
      END);
    WriteLn('Total: ', Total: 0: 2);
END;

{$IFDEF CPUX86}
FUNCTION Swap32(Value: Cardinal): Cardinal;
BEGIN
    Result := (Value SHR 24) OR ((Value SHR 8) AND $FF00) OR
      ((Value SHL 8) AND $FF0000) OR (Value SHL 24);
END;
{$ENDIF}

INITIALIZATION
  Randomize;

END.
