UNIT Geometry;

INTERFACE

USES
    System.SysUtils, System.Math, System.Generics.Collections, System.Generics.Defaults;

TYPE
    IShape = INTERFACE
        ['{8F6C2A10-3B1E-4C55-9A8D-2E7F00C1B9A4}']
        FUNCTION Area: Double;
        FUNCTION Name: STRING;
    END;

    TPoint2D = RECORD
        X, Y: Double;
        CLASS operator Add(CONST A, B: TPoint2D): TPoint2D;
        CLASS operator Equal(CONST A, B: TPoint2D): Boolean;
        FUNCTION Distance(CONST AOther: TPoint2D): Double;
    END;

    TShapeKind = (skCircle, skRect);

    TShapeData = RECORD
        Origin: TPoint2D;
        CASE Kind: TShapeKind OF
        skCircle: (Radius: Double);
        skRect: (Width, Height: Double);
    END;

    TShapeBase = CLASS abstract(TInterfacedObject, IShape)
    STRICT PRIVATE
        CLASS VAR FCreated: Integer;
    STRICT PROTECTED
        FData: TShapeData;
    PUBLIC
        TYPE
        TVisitor = reference TO PROCEDURE(CONST AShape: IShape);
        CONST
        CDefaultName = 'shape';
        CONSTRUCTOR Create(CONST AData: TShapeData);
        FUNCTION Area: Double; virtual; abstract;
        FUNCTION Name: STRING; virtual;
        CLASS PROPERTY Created: Integer read FCreated;
    END;

    TCircle = CLASS(TShapeBase)
    PUBLIC
        FUNCTION Area: Double; override;
        FUNCTION Name: STRING; override;
    END;

    TShapeList = CLASS(TList<IShape>)
    PUBLIC
        FUNCTION Largest: IShape;
        FUNCTION Where(CONST APredicate: TFunc<IShape, Boolean>): TArray<IShape>;
        PROCEDURE Visit(CONST AVisitor: TShapeBase.TVisitor);
    END;

    TDoubleHelper = RECORD helper FOR Double
        FUNCTION Rounded(ADigits: Integer): Double; inline;
    END;

FUNCTION MakeCircle(CONST AX, AY, ARadius: Double): IShape;

IMPLEMENTATION

{ TPoint2D }

CLASS operator TPoint2D.Add(CONST A, B: TPoint2D): TPoint2D;
BEGIN
    Result.X := A.X + B.X;
    Result.Y := A.Y + B.Y;
END;

CLASS operator TPoint2D.Equal(CONST A, B: TPoint2D): Boolean;
BEGIN
    Result := SameValue(A.X, B.X) AND SameValue(A.Y, B.Y);
END;

FUNCTION TPoint2D.Distance(CONST AOther: TPoint2D): Double;
BEGIN
    Result := Sqrt(Sqr(X - AOther.X) + Sqr(Y - AOther.Y));
END;

{ TShapeBase }

CONSTRUCTOR TShapeBase.Create(CONST AData: TShapeData);
BEGIN
    INHERITED Create;
    FData := AData;
    Inc(FCreated);
END;

FUNCTION TShapeBase.Name: STRING;
BEGIN
    Result := CDefaultName;
END;

{ TCircle }

FUNCTION TCircle.Area: Double;
BEGIN
    Result := Pi * Sqr(FData.Radius);
END;

FUNCTION TCircle.Name: STRING;
BEGIN
    Result := Format('circle r=%.2f', [FData.Radius]);
END;

{ TShapeList }

FUNCTION TShapeList.Largest: IShape;
VAR
    Shape: IShape;
BEGIN
    Result := NIL;
    FOR Shape IN Self DO
      IF (Result = NIL) OR (Shape.Area > Result.Area) THEN
        Result := Shape;
END;

FUNCTION TShapeList.Where(CONST APredicate: TFunc<IShape, Boolean>): TArray<IShape>;
VAR
    Found: TList<IShape>;
    Shape: IShape;
BEGIN
    Found := TList<IShape>.Create;
    TRY
        FOR Shape IN Self DO
          IF APredicate(Shape) THEN
            Found.Add(Shape);
        Result := Found.ToArray;
    FINALLY
        Found.Free;
    END;
END;

PROCEDURE TShapeList.Visit(CONST AVisitor: TShapeBase.TVisitor);
VAR
    I: Integer;
BEGIN
    FOR I := 0 TO Count - 1 DO
      AVisitor(Items[I]);
END;

{ TDoubleHelper }

FUNCTION TDoubleHelper.Rounded(ADigits: Integer): Double;
BEGIN
    Result := RoundTo(Self, -ADigits);
END;

FUNCTION MakeCircle(CONST AX, AY, ARadius: Double): IShape;
VAR
    Data: TShapeData;
BEGIN
    Data.Origin.X := AX;
    Data.Origin.Y := AY;
    Data.Kind := skCircle;
    Data.Radius := ARadius;
    Result := TCircle.Create(Data);
END;

PROCEDURE SortByArea(AList: TShapeList);
VAR
    Comparer: IComparer<IShape>;
BEGIN
    Comparer := TComparer<IShape>.Construct(
      FUNCTION(CONST L, R: IShape): Integer
      BEGIN
          Result := CompareValue(L.Area, R.Area);
      END);
    AList.Sort(Comparer);
END;

PROCEDURE PrintLarge(AList: TShapeList);
VAR
    Large: TArray<IShape>;
    Shape: IShape;
    IsLarge: TFunc<IShape, Boolean>;
BEGIN
    IsLarge :=
      FUNCTION(S: IShape): Boolean
      BEGIN
          Result := S.Area > 10;
      END;
    Large := AList.Where(IsLarge);
    FOR Shape IN Large DO
      WriteLn(Shape.Name, ' ', Shape.Area.Rounded(2): 0: 2);
END;

END.
